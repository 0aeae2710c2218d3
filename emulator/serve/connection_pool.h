// The server's threads: one per open connection, so that connections that are slow or send
// nothing never keep a page's request waiting behind them, up to a bound beyond which further
// connections wait for a thread. Threads are made as connections come and kept for the next ones.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tsemu {

class ConnectionPool : public httplib::TaskQueue {
 public:
  explicit ConnectionPool(size_t maxThreads) : maxThreads_(maxThreads) {}
  ~ConnectionPool() override { shutdown(); }

  void enqueue(std::function<void()> connection) override;
  // Serves the connections that wait, then ends every thread.
  void shutdown() override;

 private:
  void Work();

  const size_t maxThreads_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<std::function<void()>> waiting_;
  std::vector<std::thread> threads_;
  size_t idle_ = 0;
  bool ending_ = false;
};

}  // namespace tsemu
