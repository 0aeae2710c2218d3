// Conversion between the device's UTF-16 text and the host's UTF-8.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "platform/text.h"

namespace platform::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
}

// The sequence length announced by a lead byte and the range its second byte must fall in, which
// rules out overlong forms, encoded surrogates and code points above U+10FFFF up front.
struct LeadByte {
  int length;  // 0: not a lead byte
  uint8_t secondMin;
  uint8_t secondMax;
};

LeadByte ClassifyLead(uint8_t b) {
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// Decodes one code point at text[pos], advancing pos. A malformed sequence yields U+FFFD and
// consumes its longest valid prefix (at least one byte), so decoding always moves on.
char32_t DecodeOne(std::string_view text, size_t& pos) {
  const auto lead = static_cast<uint8_t>(text[pos++]);
  if (lead < 0x80) return lead;
  const LeadByte kind = ClassifyLead(lead);
  if (kind.length == 0) return kReplacement;
  char32_t c = lead & (0x7F >> kind.length);
  for (int i = 1; i < kind.length; ++i) {
    if (pos >= text.size()) return kReplacement;
    const auto b = static_cast<uint8_t>(text[pos]);
    const uint8_t min = i == 1 ? kind.secondMin : 0x80;
    const uint8_t max = i == 1 ? kind.secondMax : 0xBF;
    if (b < min || b > max) return kReplacement;
    c = (c << 6) | (b & 0x3F);
    ++pos;
  }
  return c;
}

// The length of the text's leading run of ASCII characters, which both forms encode alike. Whole
// blocks are tested first (a block whose units OR to below 0x80 is all ASCII, a test the compiler
// turns into vector code), which keeps whole documents quick; the rest goes unit by unit.
template <class Char>
size_t AsciiRun(std::basic_string_view<Char> text) {
  constexpr size_t kBlock = 16;
  using Unit = std::make_unsigned_t<Char>;
  size_t n = 0;
  while (n + kBlock <= text.size()) {
    Unit bits = 0;
    for (size_t i = 0; i < kBlock; ++i) bits |= static_cast<Unit>(text[n + i]);
    if (bits >= 0x80) break;
    n += kBlock;
  }
  while (n < text.size() && static_cast<Unit>(text[n]) < 0x80) ++n;
  return n;
}

}  // namespace

// Names, paths and configuration texts are nearly all ASCII: the leading ASCII run of a text is
// copied in one step, and only what follows it goes through the general encoder.
std::string ToUtf8(std::u16string_view text) {
  const size_t ascii = AsciiRun(text);
  std::string out(text.begin(), text.begin() + ascii);
  if (ascii == text.size()) return out;
  out.reserve(text.size() + (text.size() - ascii) * 2);
  for (size_t i = ascii; i < text.size(); ++i) {
    char32_t c = text[i];
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      c = kReplacement;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::u16string FromUtf8(std::string_view text) {
  const size_t ascii = AsciiRun(text);
  std::u16string out(text.begin(), text.begin() + ascii);
  if (ascii == text.size()) return out;
  out.reserve(text.size());
  size_t pos = ascii;
  while (pos < text.size()) AppendUtf16(out, DecodeOne(text, pos));
  return out;
}

}  // namespace platform::text
