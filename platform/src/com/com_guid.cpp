// Class identifiers in their registry form, "{7F0C58E9-4F30-47BB-9693-D778E999C433}".
#include <array>

#include "platform/com_runtime.h"

namespace platform::com {

namespace {

// Converts class identifiers between their 38-character text and the GUID structure by way of 16
// bytes held in textual order. Parsing checks the braces and dashes first, then reads two digits
// per byte and assembles the fields; formatting splits the fields and writes the digits over a
// string of dashes. Both directions share one offset table, so they agree on where each byte
// stands.
constexpr size_t kRegistryFormLength = 38;
// Offsets of the two hex digits of each of the 16 bytes, in the order of the textual form: the
// first three fields are written most significant byte first, the last eight bytes in order.
constexpr std::array<size_t, 16> kByteOffsets = {1,  3,  5,  7,  10, 12, 15, 17,
                                                 20, 22, 25, 27, 29, 31, 33, 35};
constexpr std::array<size_t, 4> kDashOffsets = {9, 14, 19, 24};

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Shifting, unlike a copy of the structure's memory, gives the same order on any host: a Data1 of
// 0x7F0C58E9 becomes 7F, 0C, 58, E9.
std::array<uint8_t, 16> ToBytes(const GUID& guid) {
  std::array<uint8_t, 16> bytes{};
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(guid.Data1 >> (24 - 8 * i));
  bytes[4] = static_cast<uint8_t>(guid.Data2 >> 8);
  bytes[5] = static_cast<uint8_t>(guid.Data2);
  bytes[6] = static_cast<uint8_t>(guid.Data3 >> 8);
  bytes[7] = static_cast<uint8_t>(guid.Data3);
  for (int i = 0; i < 8; ++i) bytes[8 + i] = guid.Data4[i];
  return bytes;
}

GUID FromBytes(const std::array<uint8_t, 16>& b) {
  GUID guid{};
  guid.Data1 = uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
  guid.Data2 = static_cast<uint16_t>(b[4] << 8 | b[5]);
  guid.Data3 = static_cast<uint16_t>(b[6] << 8 | b[7]);
  for (int i = 0; i < 8; ++i) guid.Data4[i] = b[8 + i];
  return guid;
}

bool HasFrame(std::u16string_view text) {
  // The length is tested first because front() and back() need a non-empty view and the later
  // fixed offsets reach up to index 36.
  if (text.size() != kRegistryFormLength || text.front() != u'{' || text.back() != u'}') {
    return false;
  }
  for (size_t offset : kDashOffsets) {
    if (text[offset] != u'-') return false;
  }
  return true;
}

}  // namespace

std::optional<GUID> ParseGuid(std::u16string_view text) {
  if (!HasFrame(text)) return std::nullopt;
  std::array<uint8_t, 16> bytes{};
  for (size_t i = 0; i < bytes.size(); ++i) {
    const int high = HexValue(text[kByteOffsets[i]]);
    const int low = HexValue(text[kByteOffsets[i] + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return FromBytes(bytes);
}

std::u16string FormatGuid(const GUID& guid) {
  constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  // The four dashes are in place from the start, as the digit offsets skip 9, 14, 19 and 24.
  std::u16string text(kRegistryFormLength, u'-');
  text.front() = u'{';
  text.back() = u'}';
  const auto bytes = ToBytes(guid);
  for (size_t i = 0; i < bytes.size(); ++i) {
    text[kByteOffsets[i]] = kDigits[bytes[i] >> 4];
    text[kByteOffsets[i] + 1] = kDigits[bytes[i] & 0xF];
  }
  return text;
}

}  // namespace platform::com
