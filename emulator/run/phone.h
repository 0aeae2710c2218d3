// A booted phone: the open device, its screen and its home screen, driven one key at a time.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "emulator/home/home_screen.h"
#include "emulator/run/keys.h"
#include "platform/screen.h"

namespace tsemu {

class Phone {
 public:
  // Opens the device folder and starts its home screen; nullptr, with the reason, when the folder
  // holds no device.
  static std::unique_ptr<Phone> Boot(const std::filesystem::path& device, std::string& error);
  ~Phone();
  Phone(const Phone&) = delete;
  Phone& operator=(const Phone&) = delete;

  void Apply(const KeyStroke& key);
  // What the phone does between keys: it carries out pending requests and draws what changed.
  void Idle();

  platform::screen::Screen& Screen() { return *screen_; }
  HomeScreen& Home() { return *home_; }

 private:
  Phone();

  std::unique_ptr<platform::screen::Screen> screen_;
  std::unique_ptr<HomeScreen> home_;
};

}  // namespace tsemu
