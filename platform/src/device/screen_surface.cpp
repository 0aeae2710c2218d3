/*
 * Gives a screen its drawing context and encodes what was drawn as PNG, to a host file or to
 * memory, flushing the cairo surface first so that pending drawing is included.
 */
#include <cairo.h>

#include "platform/device.h"
#include "platform/host/device.h"
#include "platform/host/graphics.h"
#include "platform/host/screen.h"

namespace platform::screen {

namespace {

// cairo calls this repeatedly with pieces of the PNG; closure is the vector that EncodePng passes
// in.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// The size is read once, from the configuration current at construction.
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

std::vector<uint8_t> Screen::EncodePng() const {
  std::vector<uint8_t> png;
  cairo_surface_t* surface = graphics::SurfaceOf(*context_);
  cairo_surface_flush(surface);
  if (cairo_surface_write_to_png_stream(surface, AppendBytes, &png) != CAIRO_STATUS_SUCCESS) {
    // A failure can come after some bytes have arrived; clearing them makes an empty result mean
    // failure.
    png.clear();
  }
  return png;
}

}  // namespace platform::screen
