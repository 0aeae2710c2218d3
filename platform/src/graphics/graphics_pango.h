// The text engine behind the device's fonts and contexts: one pango context for the process, so
// that a text measures the same in every device context, and owners for the C library's objects.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>

#include "platform/home.h"

namespace platform::graphics {

// Antialiased, with metrics left unhinted so that a font's cell is exactly the height asked for.
PangoContext* TextContext();

struct CairoFree {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct GObjectFree {
  void operator()(void* object) const { g_object_unref(object); }
};
using UniqueCairo = std::unique_ptr<cairo_t, CairoFree>;
using UniqueLayout = std::unique_ptr<PangoLayout, GObjectFree>;

inline void SetSourceColor(cairo_t* cr, COLORREF color) {
  cairo_set_source_rgb(cr, (color & 0xFF) / 255.0, (color >> 8 & 0xFF) / 255.0,
                       (color >> 16 & 0xFF) / 255.0);
}

}  // namespace platform::graphics
