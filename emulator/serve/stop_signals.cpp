#include "emulator/serve/stop_signals.h"

#include <pthread.h>
#include <signal.h>

namespace tsemu {

namespace {

sigset_t StopSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

StopSignals::StopSignals(std::function<void()> onStop) {
  const sigset_t set = StopSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  watcher_ = std::thread([this, set, onStop = std::move(onStop)] {
    int signal = 0;
    sigwait(&set, &signal);
    if (received_.exchange(true)) return;  // the destructor's own wake-up
    onStop();
  });
}

// The signals stay blocked: the process is ending, and a second Ctrl-C must not cut the phone's
// shutdown short.
StopSignals::~StopSignals() {
  if (!received_.exchange(true)) pthread_kill(watcher_.native_handle(), SIGTERM);
  watcher_.join();
}

}  // namespace tsemu
