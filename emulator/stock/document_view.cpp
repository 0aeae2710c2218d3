// The view of the phone's document viewer: the text of the file its command line names (an HTML
// page without its markup, any other file line by line), broken to the screen's width, moved a
// line at a time with up and down.
#include <algorithm>
#include <string>
#include <vector>

#include "emulator/stock/html_text.h"
#include "emulator/stock/program_resources.h"
#include "emulator/stock/program_view.h"
#include "emulator/stock/text_lines.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "platform/windows.h"

namespace tsstock {

namespace {

using platform::graphics::DeviceContext;
using platform::graphics::Font;
using platform::graphics::Rect;

// The margin and the scroll mark's width enter both the wrapping width and the rectangle Paint
// draws in; the two must change together or lines get cut off.
constexpr int32_t kMargin = 4;
constexpr int32_t kTextHeight = 14;
constexpr int32_t kScrollMarkWidth = 3;
constexpr COLORREF kTextColour = platform::graphics::Rgb(0x00, 0x00, 0x00);
constexpr COLORREF kScrollMarkColour = platform::graphics::Rgb(0x80, 0x80, 0x80);

// The shell quotes a file whose path holds blanks.
std::u16string FileOf(std::u16string_view commandLine) {
  while (commandLine.starts_with(u' ')) commandLine.remove_prefix(1);
  while (commandLine.ends_with(u' ')) commandLine.remove_suffix(1);
  // At least two characters, or a lone quote would count as both the opening and the closing one.
  if (commandLine.size() >= 2 && commandLine.front() == u'"' && commandLine.back() == u'"') {
    commandLine = commandLine.substr(1, commandLine.size() - 2);
  }
  return std::u16string(commandLine);
}

// Goes by the extension alone, in either case; the file's content is not looked at.
bool IsHtml(std::u16string_view file) {
  const std::u16string_view extension = platform::shell::ExtensionOf(file);
  return platform::text::EqualNoCase(extension, u".htm") ||
         platform::text::EqualNoCase(extension, u".html");
}

std::vector<HtmlLine> PlainLines(std::u16string_view text) {
  // Begins with one line so that back() is valid from the first character; empty text thus gives a
  // single empty line.
  std::vector<HtmlLine> lines(1);
  for (char16_t c : text) {
    if (c == u'\n') {
      lines.emplace_back();
    } else if (c != u'\r') {
      // "a\tb\r\nc" becomes "a b" and "c": a tab turns into one blank, and the carriage return is
      // dropped so that it does not end up in the line's text.
      lines.back().text += c == u'\t' ? u' ' : c;
    }
  }
  return lines;
}

class DocumentView final : public ProgramView {
 public:
  // Reads and wraps the file once, for the size of this body. A body 176 wide leaves 176 - 8 - 3 =
  // 165 for the text. Paint does not wrap again, so it expects a body of the same size.
  DocumentView(platform::modules::Module* self, std::u16string_view commandLine, const Rect& body)
      : font_({platform::graphics::SystemFont().Description().face, kTextHeight, 0}),
        boldFont_({font_.Description().face, kTextHeight, platform::graphics::kWeightBold}),
        bodyHeight_(body.Height()) {
    Layout(Read(self, FileOf(commandLine)), body.Width() - 2 * kMargin - kScrollMarkWidth);
  }

  void Paint(DeviceContext& dc, const Rect& body) override {
    dc.SetBkMode(platform::graphics::BkMode::Transparent);
    dc.SetTextColor(kTextColour);
    // Held until the end of the drawing, when the caller's font goes back into the context in
    // place of one this view owns.
    const Font& previous = dc.SelectFont(font_);
    int32_t top = body.top + kMargin;
    // Only lines that fit whole are drawn; one that would cross the bottom edge is left out.
    for (size_t i = first_; i < lines_.size() && top + lineHeight_ <= body.bottom; ++i) {
      dc.SelectFont(lines_[i].heading ? boldFont_ : font_);
      dc.DrawText(
          lines_[i].text,
          {body.left + kMargin, top, body.right - kMargin - kScrollMarkWidth, top + lineHeight_},
          platform::graphics::DT_SINGLELINE | platform::graphics::DT_NOPREFIX);
      top += lineHeight_;
    }
    dc.SelectFont(previous);
    PaintScrollMark(dc, body);
  }

  bool Key(uint16_t key) override {
    const size_t before = first_;
    // first_ is unsigned, so the test against 0 also keeps it from wrapping round to a huge index.
    if (key == platform::windows::VK_UP && first_ > 0) --first_;
    if (key == platform::windows::VK_DOWN && first_ < LastFirstLine()) ++first_;
    // True only when the text moved; at either end the key changes nothing.
    return first_ != before;
  }

 private:
  // The lines of the file; a page's title comes first, as a heading of its own.
  static std::vector<HtmlLine> Read(platform::modules::Module* self, const std::u16string& file) {
    std::string bytes;
    if (file.empty()) return {{platform::modules::LoadString(self, IDS_PROGRAM_TEXT)}};
    if (!platform::files::ReadFile(file, bytes)) {
      // The message and the file's name take the place of the text, so a failed read is laid out
      // and scrolled like a document.
      return {{platform::modules::LoadString(self, IDS_CANNOT_OPEN)}, {file}};
    }
    if (!IsHtml(file)) return PlainLines(platform::text::FromUtf8(bytes));
    HtmlText page = HtmlToText(platform::text::FromUtf8(bytes));
    if (page.title.empty()) return std::move(page.lines);
    std::vector<HtmlLine> lines{{page.title, true}, {}};
    lines.insert(lines.end(), page.lines.begin(), page.lines.end());
    return lines;
  }

  // Each line broken to the width, in the font it is drawn in.
  void Layout(const std::vector<HtmlLine>& source, int width) {
    // Serves for measuring only, nothing is drawn in it, so one pixel is enough.
    DeviceContext measuring(1, 1);
    measuring.SelectFont(font_);
    // Taken from the plain font and used for headings too, so that all lines have one height and
    // scrolling can count in lines.
    lineHeight_ = measuring.GetTextExtent(u"Ag").height;
    for (const HtmlLine& line : source) {
      // The callback below measures with whatever font is selected, so this has to come before the
      // wrapping.
      measuring.SelectFont(line.heading ? boldFont_ : font_);
      for (std::u16string& part : WrapLines({line.text}, width, [&](std::u16string_view text) {
             return measuring.GetTextExtent(text).width;
           })) {
        // Every part of a broken heading stays a heading and is drawn bold.
        lines_.push_back({std::move(part), line.heading});
      }
    }
  }

  // Where the shown lines lie in the whole text, along the right edge.
  void PaintScrollMark(DeviceContext& dc, const Rect& body) const {
    // Past this point there are more lines than fit, so total is at least 2 and the divisions
    // below never meet a zero.
    if (LastFirstLine() == 0) return;
    const int32_t height = body.Height();
    const auto total = static_cast<int32_t>(lines_.size());
    const int32_t shown = std::max<int32_t>(1, height / std::max(lineHeight_, 1));
    // With a height of 180, lines of 14 and 30 lines in all, first_ = 18 puts the mark at 180 * 18
    // / 30 = 108; 12 shown lines make it 72 high, so it ends exactly at 180.
    const int32_t markTop = body.top + height * static_cast<int32_t>(first_) / total;
    // At least 4 pixels, to stay visible in a long text; the min below then keeps it from running
    // past the bottom.
    const int32_t markHeight = std::max<int32_t>(4, height * std::min(shown, total) / total);
    dc.FillSolid({body.right - kScrollMarkWidth, markTop, body.right,
                  std::min(markTop + markHeight, body.bottom)},
                 kScrollMarkColour);
  }

  // Scrolling stops once the last line has come into view.
  size_t LastFirstLine() const {
    const auto fit = static_cast<size_t>(
        std::max<int32_t>(1, (bodyHeight_ - 2 * kMargin) / std::max(lineHeight_, 1)));
    return lines_.size() > fit ? lines_.size() - fit : 0;
  }

  // Declared before boldFont_, whose initialiser reads this font's face.
  Font font_;
  Font boldFont_;
  int32_t bodyHeight_;
  std::vector<HtmlLine> lines_;
  int32_t lineHeight_ = kTextHeight;
  // Index of the topmost line shown, kept between 0 and LastFirstLine() by Key.
  size_t first_ = 0;
};

}  // namespace

std::unique_ptr<ProgramView> CreateProgramView(platform::modules::Module* self,
                                               std::u16string_view commandLine, const Rect& body) {
  return std::make_unique<DocumentView>(self, commandLine, body);
}

}  // namespace tsstock
