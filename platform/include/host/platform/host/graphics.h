// The host's fonts that draw the device's faces, and device contexts over the host's cairo image
// surfaces, for the emulator's screen, the tests and the benchmarks that compare the device's
// drawing with cairo's own.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/graphics.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::graphics {

// The installed family that draws a device face: "nina" and "Segoe Condensed" are drawn with
// Liberation Sans Narrow, "Courier" and "Courier New" with Liberation Mono, and every other face
// ("Tahoma", "Arial", ...) with Liberation Sans.
std::string FamilyForFace(std::u16string_view face);
// Draws the characters that a face's family lacks (Chinese, Japanese and Korean among them), for
// every face.
inline constexpr const char* kFallbackFamily = "WenQuanYi Micro Hei";
// The face's family and then the fallback, as a list that the text engine tries in order.
std::string FamiliesForFace(std::u16string_view face);

// A context that draws on an image surface shared with its owner.
std::unique_ptr<DeviceContext> ContextOnSurface(cairo_surface_t* surface);
// The image surface a context draws on, still owned by the context.
cairo_surface_t* SurfaceOf(const DeviceContext& context);

}  // namespace platform::graphics
