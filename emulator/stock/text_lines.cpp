#include "emulator/stock/text_lines.h"

namespace tsstock {

namespace {

// The longest start of text, at least one character, that fits the width. A longer start is never
// narrower, so the length is searched by halving.
size_t FittingLength(std::u16string_view text, int width, const TextMeasure& measure) {
  size_t fits = 1;
  size_t tooLong = text.size() + 1;
  while (tooLong - fits > 1) {
    const size_t middle = fits + (tooLong - fits) / 2;
    if (measure(text.substr(0, middle)) <= width) {
      fits = middle;
    } else {
      tooLong = middle;
    }
  }
  return fits;
}

void WrapLine(std::u16string_view line, int width, const TextMeasure& measure,
              std::vector<std::u16string>& wrapped) {
  while (!line.empty()) {
    if (measure(line) <= width) {
      wrapped.emplace_back(line);
      return;
    }
    const size_t fits = FittingLength(line, width, measure);
    // Break at the last blank that leaves the line's start within the width, else inside the word.
    const size_t blank = line.substr(0, fits + 1).find_last_of(u' ');
    const size_t cut = blank != std::u16string_view::npos && blank > 0 ? blank : fits;
    wrapped.emplace_back(line.substr(0, cut));
    line.remove_prefix(cut);
    while (line.starts_with(u' ')) line.remove_prefix(1);
  }
}

}  // namespace

std::vector<std::u16string> WrapLines(const std::vector<std::u16string>& lines, int width,
                                      const TextMeasure& measure) {
  std::vector<std::u16string> wrapped;
  for (const std::u16string& line : lines) {
    if (line.empty()) {
      wrapped.emplace_back();
    } else {
      WrapLine(line, width, measure, wrapped);
    }
  }
  return wrapped;
}

}  // namespace tsstock
