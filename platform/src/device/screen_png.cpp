// The served screen as PNG: eight-bit RGB rows, each filtered by its left neighbour ("sub", which
// turns the flat colours of a phone's screen into runs of zeros) and compressed by libdeflate at
// a fast level, in one IDAT chunk.
#include <libdeflate.h>

#include <array>
#include <memory>
#include <string_view>

#include "platform/host/screen.h"

namespace platform::screen {

namespace {

// Level 1 compresses a screen about as well as zlib's default and several times faster.
constexpr int kCompressionLevel = 1;
constexpr uint8_t kFilterSub = 1;
constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct CompressorFree {
  void operator()(libdeflate_compressor* compressor) const {
    libdeflate_free_compressor(compressor);
  }
};

void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// A chunk: its length, type and data, and the CRC of type and data.
void AppendChunk(std::vector<uint8_t>& out, std::string_view type, const uint8_t* data,
                 size_t size) {
  AppendBigEndian(out, static_cast<uint32_t>(size));
  const size_t typeAt = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data, data + size);
  AppendBigEndian(out, libdeflate_crc32(0, out.data() + typeAt, type.size() + size));
}

// Each row: the filter byte, then each byte less the byte three before it (the same colour
// component of the pixel to the left; 0 left of the first pixel).
std::vector<uint8_t> FilteredRows(const Screen::Pixels& pixels) {
  const size_t rowBytes = 1 + 3 * static_cast<size_t>(pixels.width);
  std::vector<uint8_t> raw(rowBytes * pixels.height);
  uint8_t* out = raw.data();
  const uint32_t* in = pixels.rows.data();
  for (int y = 0; y < pixels.height; ++y) {
    *out++ = kFilterSub;
    uint32_t left = 0;
    for (int x = 0; x < pixels.width; ++x) {
      const uint32_t pixel = *in++;
      for (int shift = 16; shift >= 0; shift -= 8) {
        *out++ = static_cast<uint8_t>((pixel >> shift) - (left >> shift));
      }
      left = pixel;
    }
  }
  return raw;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Screen::Pixels& pixels) {
  const std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
      libdeflate_alloc_compressor(kCompressionLevel));
  if (!compressor || pixels.width <= 0 || pixels.height <= 0) return {};
  const std::vector<uint8_t> raw = FilteredRows(pixels);
  std::vector<uint8_t> compressed(libdeflate_zlib_compress_bound(compressor.get(), raw.size()));
  const size_t size = libdeflate_zlib_compress(compressor.get(), raw.data(), raw.size(),
                                               compressed.data(), compressed.size());
  if (size == 0) return {};
  std::vector<uint8_t> png(kSignature.begin(), kSignature.end());
  std::vector<uint8_t> header;
  AppendBigEndian(header, static_cast<uint32_t>(pixels.width));
  AppendBigEndian(header, static_cast<uint32_t>(pixels.height));
  // Eight bits per sample, truecolour, deflate, adaptive filtering, no interlace.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  png.reserve(png.size() + 3 * 12 + header.size() + size);
  AppendChunk(png, "IHDR", header.data(), header.size());
  AppendChunk(png, "IDAT", compressed.data(), size);
  AppendChunk(png, "IEND", nullptr, 0);
  return png;
}

}  // namespace platform::screen
