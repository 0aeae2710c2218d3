// The one meeting point of the phone, which runs on the device's user-interface thread, and the web
// server's threads: requests go in, each change of the phone (its picture or its state) comes out.
// Nothing else is shared, so no device call ever happens on a server thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "emulator/run/keys.h"
#include "emulator/serve/screen_picture.h"

namespace tsemu {

// A new screen size; the phone restarts with it.
struct ScreenSize {
  int width = 0;
  int height = 0;
};

// A fresh device of the same screen in place of the one served, with the band installed.
struct ResetDevice {};

// Work that needs the device (its files, its folder held still), done on the phone's thread between
// keys; it may give a key to apply after it, such as a restart that shows what it changed.
struct DeviceTask {
  std::function<std::optional<KeyStroke>()> run;
};

using PhoneRequest = std::variant<KeyStroke, ScreenSize, ResetDevice, DeviceTask>;

// What the phone showed when it last became idle.
struct PhoneSnapshot {
  uint64_t frame = 0;    // grows by one with each different picture
  uint64_t version = 0;  // grows by one with each different picture or state
  std::shared_ptr<const ScreenPicture> picture;  // shared by the snapshots of one frame
  std::string state;                             // JSON
};

// Requests waiting for the phone at most: a flood of keys is refused rather than kept, so memory
// stays bounded and the phone never replays a long backlog.
inline constexpr size_t kMaxPendingRequests = 256;

enum class QueueResult { Queued, Full, Stopped };

class PhoneSession {
 public:
  // Server side. Appends the requests in order, all of them or, when they would not fit below
  // kMaxPendingRequests or the session stopped, none. Requests are numbered from 1 in the order
  // they come; number is set to that of the last one queued.
  QueueResult Queue(std::vector<PhoneRequest> requests, uint64_t& number);
  // For a caller that waits for its own result rather than following the number.
  QueueResult Queue(std::vector<PhoneRequest> requests) {
    uint64_t number = 0;
    return Queue(std::move(requests), number);
  }
  // Never null once the phone has published; null before.
  std::shared_ptr<const PhoneSnapshot> Latest() const;
  // Waits until a snapshot of a version newer than seen is published, the session stops or the
  // timeout passes; gives the latest snapshot (null before the first).
  std::shared_ptr<const PhoneSnapshot> WaitForChange(uint64_t seen,
                                                     std::chrono::milliseconds timeout) const;

  // Phone side. Wakes those waiting for a change when the version grew.
  void Publish(std::shared_ptr<const PhoneSnapshot> snapshot);
  // The next request; nullopt when none came before the deadline or the session stopped.
  std::optional<PhoneRequest> NextRequest(std::chrono::steady_clock::time_point deadline);
  // How many requests the phone has taken. The phone asks for the next one only once it is idle
  // again, so on its thread this is also how many it has carried out: a page knows by it when
  // what it asked for is done, also when nothing on the screen changed.
  uint64_t RequestsTaken() const;

  // The command that starts this phone again, for a page that lost its server; set before the
  // server starts.
  void SetStartCommand(std::string command);
  std::string StartCommand() const;

  // Either side: ends the waits of both and refuses further requests.
  void Stop();
  bool Stopped() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable requestArrived_;
  mutable std::condition_variable changed_;
  std::deque<PhoneRequest> requests_;
  std::shared_ptr<const PhoneSnapshot> latest_;
  uint64_t requestsQueued_ = 0;
  uint64_t requestsTaken_ = 0;
  std::string startCommand_;
  bool stopped_ = false;
};

}  // namespace tsemu
