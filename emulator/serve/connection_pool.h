// The server's open connections, at most a bound that lies below the process's file limit. A
// connection waiting for its next request is idle; when one more comes at the bound, the one idle
// longest is closed to make room, so that connections that send nothing or dribble never keep out
// a page's request. A connection that is answering is never closed for another. One thread, the
// server's, uses the pool.
#pragma once

#include <cstddef>
#include <list>

namespace tsemu {

class PooledConnection {
 public:
  virtual ~PooledConnection() = default;
  // Ends the connection at once; the pool has already let it go.
  virtual void Close() = 0;

 private:
  friend class ConnectionPool;
  bool entered_ = false;
  bool idle_ = false;
  std::list<PooledConnection*>::iterator at_;  // in the pool's list of idle or of busy ones
};

class ConnectionPool {
 public:
  explicit ConnectionPool(size_t bound) : bound_(bound) {}
  ConnectionPool(const ConnectionPool&) = delete;
  ConnectionPool& operator=(const ConnectionPool&) = delete;

  size_t Bound() const { return bound_; }
  size_t Open() const { return open_; }
  // Room for one more connection, made by closing the one idle longest if need be; false when
  // every open connection is answering.
  bool MakeRoom();
  // A connection enters busy, and may leave more than once.
  void Enter(PooledConnection& connection);
  void Leave(PooledConnection& connection);
  // Between requests a connection may be closed for a newer one.
  void BecomeIdle(PooledConnection& connection);
  void BecomeBusy(PooledConnection& connection);
  void CloseAll();

 private:
  const size_t bound_;
  size_t open_ = 0;
  std::list<PooledConnection*> idle_;  // the longest idle first
  std::list<PooledConnection*> busy_;
};

}  // namespace tsemu
