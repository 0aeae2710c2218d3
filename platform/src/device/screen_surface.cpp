/*
 * Keeps the screen's pixels in the cairo surface of a graphics::DeviceContext and turns them into
 * PNG in two ways. WritePng has cairo write its own surface to a host file. Screen::EncodePng goes
 * through Copy, which packs the pixels into a plain buffer for the free EncodePng.
 */
#include <cairo.h>

#include <algorithm>

#include "platform/device.h"
#include "platform/host/device.h"
#include "platform/host/graphics.h"
#include "platform/host/screen.h"

namespace platform::screen {

Screen::Screen() : Screen(device::Current().screenWidth, device::Current().screenHeight) {}

Screen::Screen(int width, int height)
    : context_(std::make_unique<graphics::DeviceContext>(width, height)) {}

Screen::~Screen() = default;

int Screen::Width() const { return context_->Width(); }

int Screen::Height() const { return context_->Height(); }

bool WritePng(const Screen& screen, const std::filesystem::path& hostPath) {
  cairo_surface_t* surface = graphics::SurfaceOf(screen.Context());
  cairo_surface_flush(surface);
  return cairo_surface_write_to_png(surface, hostPath.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::vector<uint8_t> Screen::EncodePng() const { return screen::EncodePng(Copy()); }

Screen::Pixels Screen::Copy() const {
  cairo_surface_t* surface = graphics::SurfaceOf(*context_);
  // Drawing that cairo still holds back must land in the image memory before that memory is read
  // directly.
  cairo_surface_flush(surface);
  Pixels pixels{Width(), Height(), {}};
  pixels.rows.resize(static_cast<size_t>(pixels.width) * pixels.height);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < pixels.height; ++y) {
    // Cairo's stride is in bytes and may include padding; the copy has none, so its row y starts
    // at y * width.
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    // Clears the top byte: 0xFF102030 is stored as 0x102030.
    std::transform(row, row + pixels.width,
                   pixels.rows.begin() + static_cast<ptrdiff_t>(y) * pixels.width,
                   [](uint32_t pixel) { return pixel & 0xFFFFFF; });
  }
  return pixels;
}

}  // namespace platform::screen
