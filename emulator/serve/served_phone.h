// The phone behind the web page: it runs on the calling thread, the device's user-interface
// thread, takes its keys from the session and publishes every change of its picture or state
// there. Between keys the device clock keeps up with real time, so the home screen's clock ticks;
// the device's time is kept in the device folder when the phone stops and taken up at the next
// start, as a phone keeps its time while it is off.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "emulator/run/phone.h"
#include "emulator/serve/phone_session.h"
#include "platform/host/device.h"

namespace tsemu {

class ServedPhone {
 public:
  // Takes ownership of the device for as long as it is served, boots it and publishes its first
  // picture; nullptr, with the reason, when the folder holds no device or another process owns it.
  static std::unique_ptr<ServedPhone> Boot(const std::filesystem::path& device,
                                           PhoneSession& session, std::string& error);

  // Runs until the session stops; the phone then shuts down as at the end of a headless run.
  // False, with the reason, when the phone cannot boot again after a change of screen size.
  bool Run(std::string& error);

 private:
  ServedPhone(std::filesystem::path device, PhoneSession& session,
              std::unique_ptr<platform::device::Ownership> ownership, std::unique_ptr<Phone> phone);

  // The phone's key source: publishes what the phone shows, then waits for the next key.
  std::optional<KeyStroke> NextKey();
  // The seconds of real time that passed since the device clock last caught up, as a key.
  std::optional<KeyStroke> ClockCatchUp();
  void Publish();
  // Ends the phone and boots it again after the change, which gets the device closed.
  bool Reboot(const std::function<bool(std::string&)>& change, std::string& error);
  bool Resize(ScreenSize size, std::string& error);
  bool Reset(std::string& error);
  // Builds a fresh device beside the old one and puts it in place once the band is installed.
  bool ReplaceWithFreshDevice(const platform::device::Config& old, std::string& error);
  void KeepTime() const;

  std::filesystem::path device_;
  PhoneSession& session_;
  // Held across every reboot, so that no other process takes the device while it is closed.
  std::unique_ptr<platform::device::Ownership> ownership_;
  std::unique_ptr<Phone> phone_;
  // What the page is told of a change that could not be made ("notice" in its state), numbered
  // so that the same words twice are told twice.
  std::string notice_;
  uint64_t notices_ = 0;
  // Set when a request ended the phone's run: it ends again at each later call of NextKey, for
  // loops that are still winding down.
  bool ending_ = false;
  std::optional<std::variant<ScreenSize, ResetDevice>> reboot_;
  // The device's time from the last run, applied as the first key.
  std::optional<KeyStroke> resumeClock_;
  std::shared_ptr<const ScreenPicture> picture_;
  std::optional<uint64_t> framesSeen_;  // the phone's frames when the picture was last looked at
  uint64_t frame_ = 0;
  uint64_t version_ = 0;
  std::string lastState_;
  std::chrono::steady_clock::time_point clockCaughtUp_ = std::chrono::steady_clock::now();
};

}  // namespace tsemu
