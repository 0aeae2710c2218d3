// Lines of text broken to fit a width, at blanks where a line has them and anywhere where a word
// alone is wider than the width.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tsstock {

// The width of a text in pixels.
using TextMeasure = std::function<int(std::u16string_view text)>;

// Each line given becomes one or more lines no wider than width (a single character wider than
// it still gets a line); an empty line stays.
std::vector<std::u16string> WrapLines(const std::vector<std::u16string>& lines, int width,
                                      const TextMeasure& measure);

}  // namespace tsstock
