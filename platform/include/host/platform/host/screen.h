// The device's screen: one opaque surface of the device's size and the device context that the
// home screen and the programs paint on, written to the host.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/graphics.h"

namespace platform::screen {

class Screen {
 public:
  // A screen of the size that the open device's configuration gives.
  Screen();
  // Black at first.
  Screen(int width, int height);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  int Width() const;
  int Height() const;
  graphics::DeviceContext& Context() { return *context_; }
  const graphics::DeviceContext& Context() const { return *context_; }
  COLORREF Pixel(int x, int y) const { return context_->GetPixel(x, y); }

  // What the screen shows, as PNG.
  std::vector<uint8_t> EncodePng() const;

 private:
  std::unique_ptr<graphics::DeviceContext> context_;
};

// What the screen shows, as a PNG file; false when the file cannot be written.
bool WritePng(const Screen& screen, const std::filesystem::path& hostPath);

}  // namespace platform::screen
