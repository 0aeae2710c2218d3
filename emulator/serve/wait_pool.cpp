/*
 * Runs works on a fixed set of threads: TryRun queues one under the mutex, and a thread in Serve
 * takes it out, runs it with the mutex released and only then lowers the count that TryRun checks.
 */
#include "emulator/serve/wait_pool.h"

namespace tsemu {

WaitPool::WaitPool(size_t threads) {
  for (size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Serve(); });
}

WaitPool::~WaitPool() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Swapped out under the lock but destroyed after the joins, so what the dropped works hold is
    // released without the mutex held.
    dropped.swap(waiting_);
  }
  arrived_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

bool WaitPool::TryRun(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || pending_ >= threads_.size()) return false;
    ++pending_;
    waiting_.push_back(std::move(work));
  }
  arrived_.notify_one();
  return true;
}

void WaitPool::Serve() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      arrived_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      work = std::move(waiting_.front());
      waiting_.pop_front();
    }
    work();
    work = nullptr;  // what it holds goes before it counts as done
    std::lock_guard lock(mutex_);
    --pending_;
  }
}

}  // namespace tsemu
