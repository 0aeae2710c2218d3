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

  // What the screen shows, as PNG (EncodePng of Pixels).
  std::vector<uint8_t> EncodePng() const;
  // A copy of what the screen shows, to compare with another or to encode later on any thread.
  struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rows;  // 0x00RRGGBB, row after row
    friend bool operator==(const Pixels&, const Pixels&) = default;
  };
  Pixels Copy() const;

 private:
  std::unique_ptr<graphics::DeviceContext> context_;
};

// The pixels as a lossless PNG, compressed for speed: a served screen is encoded for every change
// it shows. Empty when the compressor cannot be made.
std::vector<uint8_t> EncodePng(const Screen::Pixels& pixels);

// What the screen shows, as a PNG file; false when the file cannot be written.
bool WritePng(const Screen& screen, const std::filesystem::path& hostPath);

}  // namespace platform::screen
