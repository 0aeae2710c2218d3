// The device's look, shared by everything the window system paints: colours, the fonts of the
// bars, measuring text, frames, the title bar and the soft-key bar.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "windows/window_core.h"

namespace platform::windows::chrome {

using graphics::Rgb;

constexpr COLORREF kBand = Rgb(0x12, 0x2A, 0x6B);  // the title bar and the soft-key bar
constexpr COLORREF kBandText = Rgb(0xFF, 0xFF, 0xFF);
constexpr COLORREF kBody = Rgb(0xFF, 0xFF, 0xFF);
constexpr COLORREF kText = Rgb(0x00, 0x00, 0x00);
constexpr COLORREF kGreyText = Rgb(0x99, 0x99, 0x99);
constexpr COLORREF kGreyBody = Rgb(0xEC, 0xEC, 0xEC);  // a greyed control's field
constexpr COLORREF kBorder = Rgb(0x80, 0x80, 0x80);
constexpr COLORREF kHeader = Rgb(0xDC, 0xDC, 0xDC);
constexpr COLORREF kHighlightText = Rgb(0xFF, 0xFF, 0xFF);
// The device's highlight colour, from its configuration.
COLORREF Highlight();

// The bars' fonts, sized for the screen.
const graphics::Font& BarFont(bool bold);
// The font a window draws with: its own, else the system font.
const graphics::Font& FontOf(const WindowObject* window);
int LineHeight(const graphics::Font& font);
int TextWidth(const graphics::Font& font, std::u16string_view text);

void DrawFrame(graphics::DeviceContext& dc, const Rect& rect, COLORREF colour);
// Text on a transparent background in one font, with the DT_ flags.
void DrawLabel(graphics::DeviceContext& dc, std::u16string_view text, const Rect& rect,
               COLORREF colour, const graphics::Font& font, uint32_t flags);

void PaintTitleBar(graphics::DeviceContext& dc, std::u16string_view title);
void PaintSoftKeyBar(graphics::DeviceContext& dc, const std::vector<std::u16string>& labels);

}  // namespace platform::windows::chrome
