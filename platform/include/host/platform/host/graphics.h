// Device contexts over the host's cairo image surfaces, for the emulator's screen, the tests and
// the benchmarks that compare the device's drawing with cairo's own.
#pragma once

#include <memory>

#include "platform/graphics.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::graphics {

// A context that draws on an image surface shared with its owner.
std::unique_ptr<DeviceContext> ContextOnSurface(cairo_surface_t* surface);
// The image surface a context draws on, still owned by the context.
cairo_surface_t* SurfaceOf(const DeviceContext& context);

}  // namespace platform::graphics
