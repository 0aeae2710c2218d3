// The byte framing of objects in the home screen's persistence stream. Every object that travels
// there derives from CPersistent; its Load and Save call the base first, so each object's form
// starts with the object marker, followed by its own items. All integers are little-endian.
//
//   object marker  0x73
//   string         0x71, signed 32-bit count n, n UTF-16 code units (no terminator); n < 1 = empty
//   block          0x72, signed 32-bit byte count m, m bytes; m must be the size the reader expects
//   count          signed 32-bit, no tag
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com.h"

namespace ts {

class CPersistent {
 public:
  virtual ~CPersistent() = default;

  // S_OK, or E_FAIL as soon as an item cannot be read or written. Nothing is rolled back.
  virtual HRESULT Load(IStream* stream);
  virtual HRESULT Save(IStream* stream);

  // Longest string a reader accepts: a count from a damaged stream must not make it allocate
  // without bound.
  static constexpr int32_t kMaxStringLength = 1048576;

 protected:
  static HRESULT ReadString(IStream* stream, std::u16string& text);
  static HRESULT WriteString(IStream* stream, std::u16string_view text);
  // Fails before reading the bytes when the stored size is not the expected one.
  static HRESULT ReadBlock(IStream* stream, void* data, uint32_t size);
  static HRESULT WriteBlock(IStream* stream, const void* data, uint32_t size);
  static HRESULT ReadCount(IStream* stream, int32_t& count);
  static HRESULT WriteCount(IStream* stream, int32_t count);
};

}  // namespace ts
