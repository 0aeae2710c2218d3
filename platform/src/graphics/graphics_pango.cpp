/*
 * Makes one pango context on cairo's default font map at the first call and returns it to every
 * later caller.
 */
#include "graphics/graphics_pango.h"

namespace platform::graphics {

PangoContext* TextContext() {
  static PangoContext* const context = [] {
    PangoContext* created = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    // CAIRO_ANTIALIAS_NONE in StateOn governs shapes, not glyphs.
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(created, options);
    cairo_font_options_destroy(options);
    return created;
  }();
  return context;
}

}  // namespace platform::graphics
