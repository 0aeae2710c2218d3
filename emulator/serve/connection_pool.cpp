/*
 * Tracks the entered connections in a busy and an idle list. Each one holds its own position and
 * flags, so moving or removing it takes no search, and a call that does not fit its state does
 * nothing. open_ counts both lists together.
 */
#include "emulator/serve/connection_pool.h"

namespace tsemu {

bool ConnectionPool::MakeRoom() {
  if (open_ < bound_) return true;
  if (idle_.empty()) return false;
  PooledConnection& oldest = *idle_.front();
  Leave(oldest);
  oldest.Close();
  return true;
}

void ConnectionPool::Enter(PooledConnection& connection) {
  if (connection.entered_) return;
  connection.at_ = busy_.insert(busy_.end(), &connection);
  connection.entered_ = true;
  connection.idle_ = false;
  ++open_;
}

void ConnectionPool::Leave(PooledConnection& connection) {
  if (!connection.entered_) return;
  (connection.idle_ ? idle_ : busy_).erase(connection.at_);
  connection.entered_ = false;
  --open_;
}

void ConnectionPool::BecomeIdle(PooledConnection& connection) {
  if (!connection.entered_ || connection.idle_) return;
  // Splicing moves the list node itself, so at_ stays valid, and the newest idle connection goes
  // last.
  idle_.splice(idle_.end(), busy_, connection.at_);
  connection.idle_ = true;
}

void ConnectionPool::BecomeBusy(PooledConnection& connection) {
  if (!connection.entered_ || !connection.idle_) return;
  busy_.splice(busy_.end(), idle_, connection.at_);
  connection.idle_ = false;
}

void ConnectionPool::CloseAll() {
  for (std::list<PooledConnection*>* list : {&idle_, &busy_}) {
    while (!list->empty()) {
      PooledConnection& connection = *list->front();
      // Leaving first shortens the list, which is what ends the loop.
      Leave(connection);
      connection.Close();
    }
  }
}

}  // namespace tsemu
