// Decoding of one icon image as icon resources and .ico files store it: a PNG, or a device-
// independent bitmap whose colour rows are followed by a one-bit AND mask (1 = transparent).
#include <cairo.h>

#include <cstring>
#include <vector>

#include "platform/host/icons.h"

namespace platform::icons {

namespace {

constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G'};
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kUncompressed = 0;
constexpr int32_t kMaxIconSide = 256;

uint16_t ReadU16(std::span<const uint8_t> data, size_t at) {
  return static_cast<uint16_t>(data[at] | data[at + 1] << 8);
}

uint32_t ReadU32(std::span<const uint8_t> data, size_t at) {
  return static_cast<uint32_t>(data[at]) | static_cast<uint32_t>(data[at + 1]) << 8 |
         static_cast<uint32_t>(data[at + 2]) << 16 | static_cast<uint32_t>(data[at + 3]) << 24;
}

bool IsPng(std::span<const uint8_t> data) {
  return data.size() >= sizeof kPngSignature &&
         std::memcmp(data.data(), kPngSignature, sizeof kPngSignature) == 0;
}

size_t RowBytes(int32_t width, int bitsPerPixel) {
  return (static_cast<size_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

// The layout of a bitmap, checked against the data it came with.
struct Bitmap {
  int32_t width = 0;
  int32_t height = 0;  // of the image alone, without the mask
  int bitsPerPixel = 0;
  std::span<const uint8_t> palette;  // 4 bytes (blue, green, red, unused) per colour
  std::span<const uint8_t> colours;  // bottom row first
  std::span<const uint8_t> mask;     // bottom row first; empty when the data ends before it
};

bool ParseBitmap(std::span<const uint8_t> data, Bitmap& bitmap) {
  if (data.size() < kInfoHeaderSize) return false;
  uint32_t headerSize = ReadU32(data, 0);
  auto width = static_cast<int32_t>(ReadU32(data, 4));
  auto doubledHeight = static_cast<int32_t>(ReadU32(data, 8));
  int bits = ReadU16(data, 14);
  uint32_t compression = ReadU32(data, 16);
  uint32_t coloursUsed = ReadU32(data, 32);
  if (headerSize < kInfoHeaderSize || headerSize > data.size()) return false;
  if (compression != kUncompressed) return false;
  if (width <= 0 || width > kMaxIconSide) return false;
  if (doubledHeight <= 0 || doubledHeight > 2 * kMaxIconSide || doubledHeight % 2 != 0)
    return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;

  size_t paletteSize = 0;
  if (bits <= 8) {
    size_t maxColours = size_t{1} << bits;
    if (coloursUsed > maxColours) return false;
    paletteSize = (coloursUsed ? coloursUsed : maxColours) * 4;
  }
  bitmap.width = width;
  bitmap.height = doubledHeight / 2;
  bitmap.bitsPerPixel = bits;
  size_t colourSize = RowBytes(width, bits) * static_cast<size_t>(bitmap.height);
  size_t maskSize = RowBytes(width, 1) * static_cast<size_t>(bitmap.height);
  std::span<const uint8_t> rest = data.subspan(headerSize);
  if (rest.size() < paletteSize + colourSize) return false;
  bitmap.palette = rest.subspan(0, paletteSize);
  bitmap.colours = rest.subspan(paletteSize, colourSize);
  rest = rest.subspan(paletteSize + colourSize);
  // Only a 32-bit image can do without its mask: its alpha channel says the same.
  if (rest.size() >= maskSize) {
    bitmap.mask = rest.subspan(0, maskSize);
  } else if (bits != 32) {
    return false;
  }
  return true;
}

// Straight (not premultiplied) blue, green, red, alpha of one pixel.
struct Colour {
  uint8_t blue, green, red, alpha;
};

// Rows are counted from the top of the picture; the data holds them from the bottom.
size_t StoredRow(const Bitmap& bitmap, int32_t y) {
  return static_cast<size_t>(bitmap.height - 1 - y);
}

Colour ColourAt(const Bitmap& bitmap, int32_t x, int32_t y) {
  const uint8_t* row =
      bitmap.colours.data() + StoredRow(bitmap, y) * RowBytes(bitmap.width, bitmap.bitsPerPixel);
  switch (bitmap.bitsPerPixel) {
    case 32:
      return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
    case 24:
      return {row[x * 3], row[x * 3 + 1], row[x * 3 + 2], 255};
    default: {
      int bits = bitmap.bitsPerPixel;
      size_t bitOffset = static_cast<size_t>(x) * bits;
      int shift = 8 - bits - static_cast<int>(bitOffset % 8);
      size_t index = (row[bitOffset / 8] >> shift) & ((1u << bits) - 1);
      if (index * 4 + 3 >= bitmap.palette.size()) return {0, 0, 0, 255};
      const uint8_t* entry = bitmap.palette.data() + index * 4;
      return {entry[0], entry[1], entry[2], 255};
    }
  }
}

bool MaskedOut(const Bitmap& bitmap, int32_t x, int32_t y) {
  if (bitmap.mask.empty()) return false;
  const uint8_t* row = bitmap.mask.data() + StoredRow(bitmap, y) * RowBytes(bitmap.width, 1);
  return (row[x / 8] >> (7 - x % 8)) & 1;
}

// A 32-bit image whose alpha bytes are all zero comes from before alpha channels: its mask alone
// says what is transparent.
bool HasAlphaChannel(const Bitmap& bitmap) {
  if (bitmap.bitsPerPixel != 32) return false;
  for (int32_t y = 0; y < bitmap.height; ++y) {
    for (int32_t x = 0; x < bitmap.width; ++x) {
      if (ColourAt(bitmap, x, y).alpha != 0) return true;
    }
  }
  return false;
}

uint8_t Premultiply(uint8_t channel, uint8_t alpha) {
  return static_cast<uint8_t>((channel * alpha + 127) / 255);
}

Icon DecodeBitmap(const Bitmap& bitmap) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return AdoptSurface(surface);
  cairo_surface_flush(surface);
  unsigned char* pixels = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  bool alphaChannel = HasAlphaChannel(bitmap);
  for (int32_t y = 0; y < bitmap.height; ++y) {
    for (int32_t x = 0; x < bitmap.width; ++x) {
      Colour c = ColourAt(bitmap, x, y);
      uint8_t alpha = alphaChannel ? c.alpha : (MaskedOut(bitmap, x, y) ? 0 : 255);
      uint32_t pixel = static_cast<uint32_t>(alpha) << 24 |
                       static_cast<uint32_t>(Premultiply(c.red, alpha)) << 16 |
                       static_cast<uint32_t>(Premultiply(c.green, alpha)) << 8 |
                       Premultiply(c.blue, alpha);
      std::memcpy(pixels + y * stride + x * 4, &pixel, sizeof pixel);
    }
  }
  cairo_surface_mark_dirty(surface);
  return AdoptSurface(surface);
}

}  // namespace

Icon DecodeIconImage(std::span<const uint8_t> data) {
  if (IsPng(data)) return LoadPng(data);
  Bitmap bitmap;
  if (!ParseBitmap(data, bitmap)) return Icon();
  return DecodeBitmap(bitmap);
}

}  // namespace platform::icons
