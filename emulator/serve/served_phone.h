// The phone behind the web page: it runs on the calling thread, the device's user-interface
// thread, takes its keys from the session and publishes every new picture there. Between keys the
// device clock keeps up with real time, so the home screen's clock ticks.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "emulator/run/phone.h"
#include "emulator/serve/phone_session.h"

namespace tsemu {

class ServedPhone {
 public:
  // Boots the device and publishes its first picture; nullptr, with the reason, when the folder
  // holds no device.
  static std::unique_ptr<ServedPhone> Boot(const std::filesystem::path& device,
                                           PhoneSession& session, std::string& error);

  // Runs until the session stops; the phone then shuts down as at the end of a headless run.
  // False, with the reason, when the phone cannot boot again after a change of screen size.
  bool Run(std::string& error);

 private:
  ServedPhone(std::filesystem::path device, PhoneSession& session, std::unique_ptr<Phone> phone);

  // The phone's key source: publishes what the phone shows, then waits for the next key.
  std::optional<KeyStroke> NextKey();
  // The seconds of real time that passed since the device clock last caught up, as a key.
  std::optional<KeyStroke> ClockCatchUp();
  void Publish();
  bool Resize(ScreenSize size, std::string& error);

  std::filesystem::path device_;
  PhoneSession& session_;
  std::unique_ptr<Phone> phone_;
  // Set when a request ended the phone's run: it ends again at each later call of NextKey, for
  // loops that are still winding down.
  bool ending_ = false;
  std::optional<ScreenSize> resize_;
  std::vector<uint8_t> lastPng_;
  uint64_t frame_ = 0;
  std::chrono::steady_clock::time_point clockCaughtUp_ = std::chrono::steady_clock::now();
};

}  // namespace tsemu
