// Icons decoded from image data, and made from and drawn as the host's cairo image surfaces.
#pragma once

#include <cstdint>
#include <span>

#include "platform/icons.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::icons {

// A PNG file's bytes decoded; the null icon when they are not a PNG.
Icon LoadPng(std::span<const uint8_t> bytes);

// The data of one RT_ICON resource (or one image of an .ico file): a PNG, or a DIB with a
// BITMAPINFOHEADER whose height counts the colour image and the AND mask together (1, 4, 8, 24 or
// 32 bits per pixel). The null icon when the data is malformed.
Icon DecodeIconImage(std::span<const uint8_t> data);

// Takes over the caller's reference. An image surface of another format is redrawn as ARGB32;
// a null or failed surface, or one that is not an image, gives the null icon (and is released).
Icon AdoptSurface(cairo_surface_t* surface);
// The icon's ARGB32 image surface, still owned by the icon; nullptr for the null icon.
cairo_surface_t* SurfaceOf(const Icon& icon);

}  // namespace platform::icons
