// The text of an HTML document as the phone's viewer shows it: the tags taken out, character
// references put in, blanks run together, and the document's blocks as lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tsstock {

struct HtmlLine {
  std::u16string text;
  bool heading = false;  // the text of a heading element (h1 to h6)

  friend bool operator==(const HtmlLine&, const HtmlLine&) = default;
};

struct HtmlText {
  std::u16string title;  // the "title" element's text
  // One entry per line of text; an empty entry is the gap between two paragraphs.
  std::vector<HtmlLine> lines;
};

HtmlText HtmlToText(std::u16string_view html);

}  // namespace tsstock
