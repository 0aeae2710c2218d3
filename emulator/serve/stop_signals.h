// Ctrl-C and SIGTERM taken by a thread of their own, so that they interrupt nothing: the phone
// shuts down from its own loop as at the end of a headless run.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace tsemu {

class StopSignals {
 public:
  // Blocks the signals in this thread and in every thread it starts from now on; onStop runs on
  // the watching thread when one arrives.
  explicit StopSignals(std::function<void()> onStop);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  std::atomic<bool> received_ = false;
  std::thread watcher_;
};

}  // namespace tsemu
