// The one meeting point of the phone, which runs on the device's user-interface thread, and the web
// server's threads: requests go in, each new picture of the phone comes out. Nothing else is
// shared, so no device call ever happens on a server thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "emulator/run/keys.h"

namespace tsemu {

// A new screen size; the phone restarts with it.
struct ScreenSize {
  int width = 0;
  int height = 0;
};

using PhoneRequest = std::variant<KeyStroke, ScreenSize>;

// What the phone showed when it last became idle.
struct PhoneSnapshot {
  uint64_t frame = 0;  // grows by one with each different picture
  std::string png;
  std::string state;  // JSON
};

class PhoneSession {
 public:
  // Server side. Appends the requests in order; false, with nothing queued, once stopped.
  bool Queue(std::vector<PhoneRequest> requests);
  // Never null once the phone has published; null before.
  std::shared_ptr<const PhoneSnapshot> Latest() const;
  // Waits until a frame newer than seen is published, the session stops or the timeout passes;
  // gives the latest frame number.
  uint64_t WaitForFrame(uint64_t seen, std::chrono::milliseconds timeout) const;

  // Phone side. Wakes those waiting for a frame when the frame number grew.
  void Publish(std::shared_ptr<const PhoneSnapshot> snapshot);
  // The next request; nullopt when none came before the deadline or the session stopped.
  std::optional<PhoneRequest> NextRequest(std::chrono::steady_clock::time_point deadline);

  // Either side: ends the waits of both and refuses further requests.
  void Stop();
  bool Stopped() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable requestArrived_;
  mutable std::condition_variable frameArrived_;
  std::deque<PhoneRequest> requests_;
  std::shared_ptr<const PhoneSnapshot> latest_;
  bool stopped_ = false;
};

}  // namespace tsemu
