// Text as DrawText shows it: with prefix processing, "&" underlines the character after it and
// "&&" stands for one "&".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::graphics {

struct ShownText {
  std::u16string text;
  std::string utf8;
  // Byte ranges [begin, end) of utf8 to underline.
  struct Range {
    unsigned begin;
    unsigned end;
    friend bool operator==(const Range&, const Range&) = default;
  };
  std::vector<Range> underlined;
};

// A lone "&" at the end marks nothing and is dropped.
ShownText ResolvePrefixes(std::u16string_view text, bool processPrefixes);

}  // namespace platform::graphics
