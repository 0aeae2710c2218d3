/*
 * Serves connections on threads added on demand, with the queue and the counts guarded by mutex_.
 */
#include "emulator/serve/connection_pool.h"

namespace tsemu {

void ConnectionPool::enqueue(std::function<void()> connection) {
  {
    std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(connection));
    // A woken thread counts as idle until it takes its connection, so one idle thread and two
    // waiting connections start another.
    if (idle_ < waiting_.size() && threads_.size() < maxThreads_) {
      threads_.emplace_back([this] { Work(); });
    }
  }
  arrived_.notify_one();
}

void ConnectionPool::shutdown() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  arrived_.notify_all();
  for (std::thread& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
}

void ConnectionPool::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    arrived_.wait(lock, [&] { return ending_ || !waiting_.empty(); });
    --idle_;
    if (waiting_.empty()) return;  // ending, with nothing left to serve
    std::function<void()> connection = std::move(waiting_.front());
    waiting_.pop_front();
    // Unlocked while serving; otherwise connections would run one at a time.
    lock.unlock();
    connection();
    lock.lock();
  }
}

}  // namespace tsemu
