/*
 * Gives the window painters their shared colours, fonts, text measurements and bars. Both bars
 * fill their band and then write their text through DrawLabel in the bold bar font. Text is
 * measured on one shared context, separate from the one being painted. Code that selects a font
 * puts the previous one back, so a context keeps its font from one call to the next.
 */
#include "windows/window_chrome.h"

#include <map>
#include <memory>

#include "platform/host/device.h"
#include "platform/system.h"

namespace platform::windows::chrome {

namespace {

using graphics::DeviceContext;
using graphics::Font;

constexpr int kBarPadding = 4;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Accepts exactly "#" and six hex digits in either case; anything else gives no colour. "#3A6EA5"
// becomes 3*16+10 = 58, 6*16+14 = 110 and 10*16+5 = 165.
std::optional<COLORREF> ParseColour(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  int value[6];
  for (int i = 0; i < 6; ++i) {
    value[i] = HexDigit(text[i + 1]);
    if (value[i] < 0) return std::nullopt;
  }
  return Rgb(static_cast<uint8_t>(value[0] * 16 + value[1]),
             static_cast<uint8_t>(value[2] * 16 + value[3]),
             static_cast<uint8_t>(value[4] * 16 + value[5]));
}

// Text is measured on a context of its own, so that layout needs no frame being painted.
DeviceContext& Measuring() {
  static DeviceContext context(1, 1);
  return context;
}

}  // namespace

COLORREF Highlight() {
  constexpr COLORREF kFallback = Rgb(0x3A, 0x6E, 0xA5);
  if (!device::IsOpen()) return kFallback;
  return ParseColour(device::Current().homeHighlight).value_or(kFallback);
}

const Font& BarFont(bool bold) {
  // Kept for the life of the process, one pair per screen class, as painting never deletes them.
  static std::map<std::pair<int, bool>, std::unique_ptr<Font>> fonts;
  const int width = system::GetMetric(system::Metric::ScreenWidth);
  const int height = width >= 240 ? 16 : 14;
  // Looking up a new key leaves an empty pointer, which is filled just below. The width is read on
  // each call, so a change of screen picks another pair while references to the earlier fonts stay
  // good.
  auto& font = fonts[{height, bold}];
  if (!font) {
    font = std::make_unique<Font>(
        graphics::FontDescription{u"Tahoma", height, bold ? graphics::kWeightBold : 0});
  }
  return *font;
}

const Font& FontOf(const WindowObject* window) {
  return window && window->font ? *window->font : graphics::SystemFont();
}

int LineHeight(const Font& font) {
  DeviceContext& dc = Measuring();
  const Font& previous = dc.SelectFont(font);
  // The sample has a capital and a letter that reaches below the baseline.
  const int height = dc.GetTextExtent(u"Ag").height;
  dc.SelectFont(previous);
  return height;
}

int TextWidth(const Font& font, std::u16string_view text) {
  DeviceContext& dc = Measuring();
  const Font& previous = dc.SelectFont(font);
  const int width = dc.GetTextExtent(text).width;
  dc.SelectFont(previous);
  return width;
}

// Right and bottom lie just outside the frame, hence the - 1. The sides leave out the corner rows:
// in a frame 5 high, the top and bottom edges take rows 0 and 4 and the sides rows 1 to 3.
void DrawFrame(DeviceContext& dc, const Rect& r, COLORREF colour) {
  dc.FillSolid({r.left, r.top, r.right, r.top + 1}, colour);
  dc.FillSolid({r.left, r.bottom - 1, r.right, r.bottom}, colour);
  dc.FillSolid({r.left, r.top + 1, r.left + 1, r.bottom - 1}, colour);
  dc.FillSolid({r.right - 1, r.top + 1, r.right, r.bottom - 1}, colour);
}

void DrawLabel(DeviceContext& dc, std::u16string_view text, const Rect& rect, COLORREF colour,
               const Font& font, uint32_t flags) {
  // An empty text leaves the context untouched; otherwise the text colour and background mode stay
  // changed afterwards, and only the font is put back.
  if (text.empty()) return;
  const Font& previous = dc.SelectFont(font);
  dc.SetTextColor(colour);
  dc.SetBkMode(graphics::BkMode::Transparent);
  dc.DrawText(text, rect, flags);
  dc.SelectFont(previous);
}

void PaintTitleBar(DeviceContext& dc, std::u16string_view title) {
  const Rect bar{0, 0, dc.Width(), TitleBarHeight()};
  // The clip stays on the bar after the return, so whatever is painted next has to set its own.
  dc.SetClipRect(bar);
  dc.FillSolid(bar, kBand);
  Rect text = bar;
  text.Inflate(-kBarPadding, 0);
  DrawLabel(dc, title, text, kBandText, BarFont(true),
            graphics::DT_SINGLELINE | graphics::DT_VCENTER | graphics::DT_NOPREFIX |
                graphics::DT_END_ELLIPSIS);
}

void PaintSoftKeyBar(DeviceContext& dc, const std::vector<std::u16string>& labels) {
  const Rect bar{0, dc.Height() - MenuBarHeight(), dc.Width(), dc.Height()};
  dc.SetClipRect(bar);
  dc.FillSolid(bar, kBand);
  Rect half = bar;
  half.Inflate(-kBarPadding, 0);
  const uint32_t flags = graphics::DT_SINGLELINE | graphics::DT_VCENTER | graphics::DT_NOPREFIX;
  // Both labels get the whole padded width, and DT_RIGHT alone moves the second to the other side.
  // An empty list paints a bare band, and labels after the second are not drawn.
  if (!labels.empty()) DrawLabel(dc, labels[0], half, kBandText, BarFont(true), flags);
  if (labels.size() > 1) {
    DrawLabel(dc, labels[1], half, kBandText, BarFont(true), flags | graphics::DT_RIGHT);
  }
}

}  // namespace platform::windows::chrome
