// The cairo and pango objects behind contexts, fonts and icons, for the platform's own sources.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <memory>

#include "platform/graphics.h"
#include "platform/icons.h"

namespace platform::icons {

struct Icon::Image {
  explicit Image(cairo_surface_t* argb32) : surface(argb32) {}
  ~Image() { cairo_surface_destroy(surface); }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  cairo_surface_t* surface;
};

}  // namespace platform::icons

namespace platform::graphics {

struct Font::Face {
  Face() : pango(pango_font_description_new()) {}
  ~Face() { pango_font_description_free(pango); }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
  PangoFontDescription* pango;
};

class HostAccess {
 public:
  static cairo_surface_t* Surface(const icons::Icon& icon) {
    return icon.image_ ? icon.image_->surface : nullptr;
  }
  // Takes over a valid ARGB32 image surface.
  static icons::Icon IconOf(cairo_surface_t* argb32) {
    icons::Icon icon;
    icon.image_ = std::make_unique<icons::Icon::Image>(argb32);
    return icon;
  }
  static cairo_surface_t* Surface(const DeviceContext& context);
  static std::unique_ptr<DeviceContext::State> StateOn(cairo_surface_t* surface);
  static std::unique_ptr<DeviceContext> ContextOn(cairo_surface_t* surface);
};

}  // namespace platform::graphics
