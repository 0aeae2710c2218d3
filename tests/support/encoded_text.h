// A text as the bytes of a file in one of the encodings schemes come in.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/text.h"

namespace tstest {

// WithMark means that a byte order mark comes first; Utf8, Utf16Le and Latin1 texts carry none.
enum class Encoding { Utf8, Utf8WithMark, Utf16Le, Utf16LeWithMark, Utf16BeWithMark, Latin1 };

inline std::string Encode(std::u16string_view text, Encoding encoding) {
  std::string bytes;
  switch (encoding) {
    case Encoding::Utf8WithMark:
      bytes = "\xEF\xBB\xBF";
      [[fallthrough]];
    case Encoding::Utf8:
      return bytes + platform::text::ToUtf8(text);
    case Encoding::Latin1:
      for (const char16_t unit : text) {
        // A failed expectation does not stop the loop: the test is marked as failed and the unit's
        // low byte is still written.
        EXPECT_LT(unit, 0x100) << "not a character of ISO-8859-1";
        bytes.push_back(static_cast<char>(unit));
      }
      return bytes;
    case Encoding::Utf16LeWithMark:
    case Encoding::Utf16BeWithMark:
      bytes = encoding == Encoding::Utf16LeWithMark ? "\xFF\xFE" : "\xFE\xFF";
      break;
    case Encoding::Utf16Le:
      break;
  }
  const bool bigEndian = encoding == Encoding::Utf16BeWithMark;
  // Works on code units, so a surrogate pair stays two units in their order and only the bytes
  // within each unit swap: "A" is 41 00 in little endian and 00 41 in big endian.
  for (const char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    bytes.push_back(bigEndian ? high : low);
    bytes.push_back(bigEndian ? low : high);
  }
  return bytes;
}

}  // namespace tstest
