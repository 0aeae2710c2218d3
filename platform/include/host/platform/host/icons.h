// Icons made from and drawn as the host's cairo image surfaces.
#pragma once

#include "platform/icons.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::icons {

// Takes over the caller's reference. An image surface of another format is redrawn as ARGB32;
// a null or failed surface, or one that is not an image, gives the null icon (and is released).
Icon AdoptSurface(cairo_surface_t* surface);
// The icon's ARGB32 image surface, still owned by the icon; nullptr for the null icon.
cairo_surface_t* SurfaceOf(const Icon& icon);

}  // namespace platform::icons
