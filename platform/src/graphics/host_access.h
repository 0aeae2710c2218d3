// The cairo and pango objects behind contexts, fonts and icons, for the platform's own sources.
#pragma once

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pango.h>

#include <memory>
#include <string_view>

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
  ~Face() {
    pango_font_description_free(pango);
    if (own) pango_font_description_free(own);
  }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  // The description to lay out the UTF-8 text in (with an ellipsis where it may be shortened).
  const PangoFontDescription* For(std::string_view utf8, bool ellipsized) const;

  PangoFontDescription* pango;  // the family, then the fallback for what it lacks
  // The family alone, spelt as the text engine describes the fonts it makes of it, and the
  // letters it has; null where the installed match is another family or weight.
  PangoFontDescription* own = nullptr;
  const FcCharSet* letters = nullptr;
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
