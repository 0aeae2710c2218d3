/*
 * Turns HTML into a title and a list of lines in one walk over the input, without building a tree.
 * HtmlToText moves an index forward; ReadTag and ReadReference report where their piece ends, and
 * the walk goes on from there. Block tags tell the body's TextBuilder to end a line or a
 * paragraph, and a second TextBuilder gathers the title. Text inside a hidden element is dropped
 * until the closing tag of the same name.
 */
#include "emulator/stock/html_text.h"

#include <array>
#include <charconv>
#include <string>

#include "platform/text.h"

namespace tsstock {

namespace {

// Elements that start a new line, and those that also stand apart by an empty line.
constexpr std::array<std::u16string_view, 9> kLineElements{u"br",  u"li", u"tr", u"dt",     u"dd",
                                                           u"div", u"td", u"th", u"caption"};
constexpr std::array<std::u16string_view, 6> kHeadingElements{u"h1", u"h2", u"h3",
                                                              u"h4", u"h5", u"h6"};
constexpr std::array<std::u16string_view, 14> kParagraphElements{
    u"p",  u"h1", u"h2",    u"h3", u"h4",         u"h5", u"h6",
    u"ul", u"ol", u"table", u"dl", u"blockquote", u"hr", u"pre"};
// Elements whose content is not text to show.
constexpr std::array<std::u16string_view, 3> kHiddenElements{u"script", u"style", u"head"};

constexpr std::u16string_view kBullet = u"\u2022 ";

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

template <size_t N>
bool IsOneOf(std::u16string_view name, const std::array<std::u16string_view, N>& names) {
  for (std::u16string_view known : names) {
    if (known == name) return true;
  }
  return false;
}

struct Tag {
  std::u16string name;  // lower case
  bool closing = false;
};

// The tag that starts at `at` ("<...>"); its end in `end`.
Tag ReadTag(std::u16string_view html, size_t at, size_t& end) {
  Tag tag;
  size_t i = at + 1;
  if (i < html.size() && html[i] == u'/') {
    tag.closing = true;
    ++i;
  }
  // A slash ends the name too, so "<br/>" gives "br". A doctype gives "!doctype", which is in none
  // of the element lists and so has no effect.
  while (i < html.size() && !IsBlank(html[i]) && html[i] != u'>' && html[i] != u'/') {
    tag.name += platform::text::LowerAscii(html[i++]);
  }
  // Quoted attribute values may hold ">".
  char16_t quote = 0;
  for (; i < html.size(); ++i) {
    // Only the kind of quote that opened a value closes it, so an apostrophe inside double quotes
    // changes nothing.
    if (quote) {
      if (html[i] == quote) quote = 0;
    } else if (html[i] == u'"' || html[i] == u'\'') {
      quote = html[i];
    } else if (html[i] == u'>') {
      break;
    }
  }
  // A tag left open takes the rest of the input. The end is past `at` in both cases, which keeps
  // the caller's loop moving.
  end = i < html.size() ? i + 1 : html.size();
  return tag;
}

void AppendCodePoint(std::u16string& text, uint32_t code) {
  // Such a code adds nothing, yet ReadReference still counts the reference as read, so "&#0;"
  // vanishes instead of showing as typed.
  if (code == 0 || code > 0x10FFFF || platform::text::IsHighSurrogate(code) ||
      platform::text::IsLowSurrogate(code)) {
    return;
  }
  if (code < 0x10000) {
    text += static_cast<char16_t>(code);
    return;
  }
  // Split into a surrogate pair: 0x1F600 leaves 0xF600, whose upper bits 0x3D give 0xD83D and
  // whose lower ten bits 0x200 give 0xDE00.
  code -= 0x10000;
  text += static_cast<char16_t>(0xD800 + (code >> 10));
  text += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
}

// The character reference at `at` ("&amp;", "&#233;", "&#xE9;") put into text, and its end in
// `end`; false, with nothing taken, for anything else.
bool ReadReference(std::u16string_view html, size_t at, size_t& end, std::u16string& text) {
  const size_t semicolon = html.find(u';', at);
  // At most nine characters may stand between the two signs, so an ampersand in running text does
  // not pair with a semicolon far behind it.
  if (semicolon == std::u16string_view::npos || semicolon - at > 10) return false;
  const std::u16string_view name = html.substr(at + 1, semicolon - at - 1);
  struct Named {
    std::u16string_view name;
    char16_t c;
  };
  static constexpr std::array<Named, 7> kNamed{{{u"amp", u'&'},
                                                {u"lt", u'<'},
                                                {u"gt", u'>'},
                                                {u"quot", u'"'},
                                                {u"apos", u'\''},
                                                {u"nbsp", u' '},
                                                {u"copy", u'\u00A9'}}};
  for (const Named& named : kNamed) {
    if (named.name == name) {
      text += named.c;
      end = semicolon + 1;
      return true;
    }
  }
  if (name.size() < 2 || name[0] != u'#') return false;
  const bool hex = name[1] == u'x' || name[1] == u'X';
  std::string digits;
  for (char16_t c : name.substr(hex ? 2 : 1)) {
    // The cast below would cut a wider character down to an unrelated one, perhaps a digit, so it
    // is refused first.
    if (c > 0x7F) return false;
    digits += static_cast<char>(c);
  }
  uint32_t code = 0;
  const auto [last, failure] =
      std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
  // from_chars stops at the first character that is no digit without failing. "12z" would pass as
  // 12 if `last` were not compared with the end; "&#x;" leaves no digits at all.
  if (digits.empty() || failure != std::errc() || last != digits.data() + digits.size()) {
    return false;
  }
  AppendCodePoint(text, code);
  end = semicolon + 1;
  return true;
}

// Collects the visible text line by line, running blanks together.
class TextBuilder {
 public:
  void Add(char16_t c) {
    if (IsBlank(c)) {
      // The blank is only noted here and written when a visible character follows. That folds a
      // run into one space and keeps blanks off both ends of a line.
      blankPending_ = !line_.empty();
      return;
    }
    if (blankPending_) line_ += u' ';
    blankPending_ = false;
    line_ += c;
  }
  void AddText(std::u16string_view text) {
    for (char16_t c : text) Add(c);
  }
  void EndLine() {
    blankPending_ = false;
    // An empty line is not stored, so several "br" in a row make no gap. The text is moved out,
    // and line_ must be cleared before it is used again.
    if (!line_.empty()) lines_.push_back({std::move(line_), heading_});
    line_.clear();
  }
  // An empty line between paragraphs, never two, and none at the top.
  void EndParagraph() {
    EndLine();
    if (!lines_.empty() && !lines_.back().text.empty()) lines_.emplace_back();
  }
  // Lines ended from now on are (or are no longer) a heading's.
  void SetHeading(bool heading) { heading_ = heading; }
  // Takes the lines out of the builder, so it is called once, after the last text.
  std::vector<HtmlLine> Finish() {
    EndLine();
    while (!lines_.empty() && lines_.back().text.empty()) lines_.pop_back();
    return std::move(lines_);
  }

 private:
  std::vector<HtmlLine> lines_;
  std::u16string line_;
  bool blankPending_ = false;
  bool heading_ = false;
};

}  // namespace

HtmlText HtmlToText(std::u16string_view html) {
  HtmlText result;
  TextBuilder body;
  TextBuilder title;
  std::u16string hiddenUntil;  // the closing tag that ends hidden content
  bool inTitle = false;
  for (size_t at = 0; at < html.size();) {
    if (html.substr(at).starts_with(u"<!--")) {
      const size_t close = html.find(u"-->", at + 4);
      // A comment that is not closed hides the rest of the document.
      at = close == std::u16string_view::npos ? html.size() : close + 3;
      continue;
    }
    if (html[at] == u'<') {
      size_t end = at;
      const Tag tag = ReadTag(html, at, end);
      at = end;
      // Tested before hidden content because a title normally stands inside "head", which is
      // hidden; in the other order it would be lost.
      if (tag.name == u"title") {
        inTitle = !tag.closing;
      } else if (!hiddenUntil.empty()) {
        // Other tags are ignored here, so a "script" inside "head" does not end the hiding early.
        if (tag.closing && tag.name == hiddenUntil) hiddenUntil.clear();
      } else if (!tag.closing && IsOneOf(tag.name, kHiddenElements)) {
        hiddenUntil = tag.name;
      } else if (IsOneOf(tag.name, kParagraphElements)) {
        // The line must end before the flag changes, since EndLine stamps it with the current one.
        // In "<h1>A</h1>B" the closing tag stores A as a heading, and B follows as plain text.
        body.EndParagraph();
        body.SetHeading(!tag.closing && IsOneOf(tag.name, kHeadingElements));
      } else if (IsOneOf(tag.name, kLineElements)) {
        body.EndLine();
        if (tag.name == u"li" && !tag.closing) body.AddText(kBullet);
      }
      continue;
    }
    std::u16string piece;
    size_t end = at + 1;
    // An ampersand that starts no known reference stays in the text as it is.
    if (html[at] != u'&' || !ReadReference(html, at, end, piece)) piece = html[at];
    at = end;
    if (inTitle) {
      title.AddText(piece);
    } else if (hiddenUntil.empty()) {
      body.AddText(piece);
    }
  }
  const std::vector<HtmlLine> titleLines = title.Finish();
  // Block tags go to the body's builder even within a title, so the title is at most one line.
  if (!titleLines.empty()) result.title = titleLines.front().text;
  result.lines = body.Finish();
  return result;
}

}  // namespace tsstock
