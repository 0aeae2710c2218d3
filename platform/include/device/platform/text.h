// Text helpers of the device: UTF-16 is the device's text, UTF-8 the host's.
#pragma once

#include <string>
#include <string_view>

namespace platform::text {

std::string ToUtf8(std::u16string_view text);
// Invalid UTF-8 sequences become U+FFFD.
std::u16string FromUtf8(std::string_view text);

// The two halves of a UTF-16 surrogate pair: together one character beyond U+FFFF, alone none.
constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The device's upper-case mapping (ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic).
char16_t UpperChar(char16_t c);
std::u16string Upper(std::u16string_view text);
// Same length and equal character by character after upper-casing.
bool EqualNoCase(std::u16string_view a, std::u16string_view b);
// The device's lower-case mapping, UpperChar's counterpart.
char16_t LowerChar(char16_t c);

// ASCII's letter case alone, for names that a format or a protocol spells in ASCII (XML and HTML
// element names, file name extensions, class names), which neither the device's mapping nor the
// host's locale may change.
template <typename Char>
constexpr Char LowerAscii(Char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}
template <typename Char>
constexpr Char UpperAscii(Char c) {
  return c >= 'a' && c <= 'z' ? static_cast<Char>(c - 'a' + 'A') : c;
}

}  // namespace platform::text
