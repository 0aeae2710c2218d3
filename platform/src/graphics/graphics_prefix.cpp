/*
 * Turns text with "&" prefixes into the characters to show and the UTF-8 byte ranges to underline,
 * collecting the ranges in UTF-16 code units and converting them once the text is complete.
 */
#include "graphics/graphics_prefix.h"

#include <utility>

#include "platform/text.h"

namespace platform::graphics {

namespace {

// Code units of the character at index: two for a surrogate pair, else one.
size_t CharacterLength(std::u16string_view text, size_t index) {
  return platform::text::IsHighSurrogate(text[index]) && index + 1 < text.size() ? 2 : 1;
}

unsigned Utf8Offset(std::u16string_view text, size_t index) {
  return static_cast<unsigned>(text::ToUtf8(text.substr(0, index)).size());
}

}  // namespace

ShownText ResolvePrefixes(std::u16string_view text, bool processPrefixes) {
  ShownText shown;
  std::vector<std::pair<size_t, size_t>> marked;  // code-unit ranges of shown.text
  for (size_t i = 0; i < text.size(); ++i) {
    if (!processPrefixes || text[i] != u'&') {
      shown.text += text[i];
      continue;
    }
    if (++i == text.size()) break;
    const size_t length = CharacterLength(text, i);
    // "a&bc" shows "abc" and marks [1, 2); "&&" adds its "&" unmarked.
    if (text[i] != u'&') marked.emplace_back(shown.text.size(), shown.text.size() + length);
    shown.text += text.substr(i, length);
    i += length - 1;
  }
  shown.utf8 = text::ToUtf8(shown.text);
  for (const auto& [begin, end] : marked) {
    // Bytes and code units differ beyond ASCII: in "é&x" the mark [1, 2) becomes bytes [2, 3).
    shown.underlined.push_back({Utf8Offset(shown.text, begin), Utf8Offset(shown.text, end)});
  }
  return shown;
}

}  // namespace platform::graphics
