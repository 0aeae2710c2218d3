// The few threads on which answers that wait (for the phone's thread, for a preview) are worked
// out, so that the server's own thread never waits. At most as many works are pending as there are
// threads; one more is refused rather than queued, so a flood of them costs no memory and delays
// none that were taken.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tsemu {

class WaitPool {
 public:
  explicit WaitPool(size_t threads);
  // Lets the works that run end, and drops those not yet begun.
  ~WaitPool();
  WaitPool(const WaitPool&) = delete;
  WaitPool& operator=(const WaitPool&) = delete;

  size_t Bound() const { return threads_.size(); }
  // False, with the work dropped, when Bound() works are pending already.
  bool TryRun(std::function<void()> work);

 private:
  void Serve();

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<std::function<void()>> waiting_;
  size_t pending_ = 0;  // waiting or running
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace tsemu
