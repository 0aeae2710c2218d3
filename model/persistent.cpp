/*
 * Reads and writes the tagged items that persistent objects are made of. The protected methods
 * combine a tag, a 32-bit integer and raw bytes, and every transfer ends in ReadExactly or
 * WriteExactly, which turn each failure into E_FAIL. Nothing in the stream tells a reader which
 * item comes next, so a Load must ask for items in exactly the order its Save wrote them. After a
 * failure the stream stays wherever the last transfer left it.
 */
#include "model/persistent.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <new>

namespace ts {

namespace {

constexpr uint8_t kObjectMarker = 0x73;
constexpr uint8_t kStringTag = 0x71;
constexpr uint8_t kBlockTag = 0x72;

// A short read is a failure: every item has a fixed size once its header is known.
HRESULT ReadExactly(IStream* stream, void* data, uint32_t size) {
  // A size of zero succeeds without touching the stream, so an empty string or block needs no
  // payload call.
  if (!stream) return E_FAIL;
  if (size == 0) return S_OK;
  ULONG read = 0;
  const HRESULT hr = stream->Read(data, size, &read);
  return FAILED(hr) || read != size ? E_FAIL : S_OK;
}

HRESULT WriteExactly(IStream* stream, const void* data, uint32_t size) {
  if (!stream) return E_FAIL;
  if (size == 0) return S_OK;
  ULONG written = 0;
  const HRESULT hr = stream->Write(data, size, &written);
  return FAILED(hr) || written != size ? E_FAIL : S_OK;
}

HRESULT ReadTag(IStream* stream, uint8_t expected) {
  uint8_t tag = 0;
  // The byte is consumed even when it does not match, so a caller cannot try another tag at the
  // same place.
  if (FAILED(ReadExactly(stream, &tag, 1))) return E_FAIL;
  return tag == expected ? S_OK : E_FAIL;
}

HRESULT WriteTag(IStream* stream, uint8_t tag) { return WriteExactly(stream, &tag, 1); }

HRESULT ReadInt32(IStream* stream, int32_t& value) {
  uint8_t bytes[4];
  if (FAILED(ReadExactly(stream, bytes, sizeof bytes))) return E_FAIL;
  // Each byte is widened to unsigned before its shift, since a high byte of 0x80 or more shifted
  // by 24 would not fit an int. The bytes 00 10 00 00 give 0x1000, that is 4096.
  value = static_cast<int32_t>(uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 |
                               uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24);
  return S_OK;
}

HRESULT WriteInt32(IStream* stream, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                            static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
  return WriteExactly(stream, bytes, sizeof bytes);
}

// The stream holds code units little-endian; the host may not.
void SwapBytesOnBigEndian(std::u16string& text) {
  if constexpr (std::endian::native == std::endian::big) {
    for (char16_t& unit : text) unit = static_cast<char16_t>(unit >> 8 | unit << 8);
  }
}

}  // namespace

HRESULT CPersistent::Load(IStream* stream) { return ReadTag(stream, kObjectMarker); }

HRESULT CPersistent::Save(IStream* stream) { return WriteTag(stream, kObjectMarker); }

HRESULT CPersistent::ReadString(IStream* stream, std::u16string& text) {
  int32_t count = 0;
  if (FAILED(ReadTag(stream, kStringTag)) || FAILED(ReadInt32(stream, count))) return E_FAIL;
  // A negative count is read as an empty string too, with no payload consumed.
  if (count < 1) {
    text.clear();
    return S_OK;
  }
  if (count > kMaxStringLength) return E_FAIL;
  // The count comes from the stream: storage grows only with characters actually read, so a
  // stream that announces more than it holds fails without the announced allocation.
  constexpr size_t kChunk = 4096;
  // Units gather in a local string, so the caller's text keeps its old value when a later chunk
  // fails.
  std::u16string read;
  try {
    while (read.size() < static_cast<size_t>(count)) {
      const size_t done = read.size();
      // A count of 5000 is read as 4096 units (8192 bytes), then the remaining 904 (1808 bytes).
      const size_t step = std::min(kChunk, static_cast<size_t>(count) - done);
      read.resize(done + step);
      if (FAILED(ReadExactly(stream, read.data() + done, static_cast<uint32_t>(step) * 2))) {
        return E_FAIL;
      }
    }
  } catch (const std::bad_alloc&) {
    return E_FAIL;
  }
  SwapBytesOnBigEndian(read);
  text = std::move(read);
  return S_OK;
}

HRESULT CPersistent::WriteString(IStream* stream, std::u16string_view text) {
  // A string the reader would refuse would make the whole saved state unreadable.
  if (text.size() > static_cast<size_t>(kMaxStringLength)) return E_FAIL;
  const auto count = static_cast<int32_t>(text.size());
  if (FAILED(WriteTag(stream, kStringTag)) || FAILED(WriteInt32(stream, count))) return E_FAIL;
  // The swap works in place and the caller's text is a read-only view, hence the copy.
  std::u16string units(text);
  SwapBytesOnBigEndian(units);
  return WriteExactly(stream, units.data(), static_cast<uint32_t>(count) * 2);
}

HRESULT CPersistent::ReadBlock(IStream* stream, void* data, uint32_t size) {
  int32_t stored = 0;
  if (FAILED(ReadTag(stream, kBlockTag)) || FAILED(ReadInt32(stream, stored))) return E_FAIL;
  // The sign is tested before the cast: a stored -1 would otherwise become 4294967295 and could
  // equal a size.
  if (stored < 0 || static_cast<uint32_t>(stored) != size) return E_FAIL;
  return ReadExactly(stream, data, size);
}

HRESULT CPersistent::WriteBlock(IStream* stream, const void* data, uint32_t size) {
  // A larger size would turn negative in the signed count field, and ReadBlock would refuse the
  // block.
  if (size > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) return E_FAIL;
  if (FAILED(WriteTag(stream, kBlockTag)) ||
      FAILED(WriteInt32(stream, static_cast<int32_t>(size)))) {
    return E_FAIL;
  }
  return WriteExactly(stream, data, size);
}

// The value is handed over as stored, negative ones included, so range checks are up to the
// caller.
HRESULT CPersistent::ReadCount(IStream* stream, int32_t& count) { return ReadInt32(stream, count); }

HRESULT CPersistent::WriteCount(IStream* stream, int32_t count) {
  return WriteInt32(stream, count);
}

}  // namespace ts
