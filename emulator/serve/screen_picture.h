// One frame of the served screen: its pixels, and their PNG, encoded the first time a page asks
// for the picture and never again, on whichever thread asks.
#pragma once

#include <mutex>
#include <string>

#include "platform/host/screen.h"

namespace tsemu {

class ScreenPicture {
 public:
  explicit ScreenPicture(platform::screen::Screen::Pixels pixels) : pixels_(std::move(pixels)) {}

  const platform::screen::Screen::Pixels& Pixels() const { return pixels_; }
  // The PNG of the pixels; empty when it could not be made.
  const std::string& Png() const;

 private:
  platform::screen::Screen::Pixels pixels_;
  mutable std::once_flag encoded_;
  mutable std::string png_;
};

}  // namespace tsemu
