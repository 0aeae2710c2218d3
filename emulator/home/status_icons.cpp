/*
 * Paints both icons from filled rectangles alone and keeps nothing between calls. The signal icon
 * is laid out from the bar's left edge and takes its height from the bar, while the battery has a
 * fixed size, is centred in the height and is laid out from its right end.
 */
#include "emulator/home/status_icons.h"

#include <algorithm>

#include "platform/host/device.h"  // kMaxSignalBars

namespace tsemu {

namespace {

using platform::graphics::Rect;
using platform::graphics::Rgb;

constexpr COLORREF kLit = Rgb(0xFF, 0xFF, 0xFF);
constexpr COLORREF kUnlit = Rgb(0x58, 0x66, 0x80);  // a bar the signal does not reach
constexpr COLORREF kCharge = Rgb(0x5C, 0xD0, 0x3C);
constexpr COLORREF kLowCharge = Rgb(0xE8, 0x3C, 0x2C);
constexpr int kLowPercent = 20;

constexpr int kInset = 4;  // from the bar's edges to the icons
constexpr int kAntennaWidth = 5;
constexpr int kBarWidth = 2;
constexpr int kBarStep = 3;
constexpr int kBatteryWidth = 17;
constexpr int kBatteryHeight = 9;
constexpr int kTerminalWidth = 2;

// A one-pixel outline just inside r; the side columns leave out the corner pixels, which the top
// and bottom rows have already filled.
void Frame(platform::graphics::DeviceContext& dc, const Rect& r, COLORREF colour) {
  dc.FillSolid({r.left, r.top, r.right, r.top + 1}, colour);
  dc.FillSolid({r.left, r.bottom - 1, r.right, r.bottom}, colour);
  dc.FillSolid({r.left, r.top + 1, r.left + 1, r.bottom - 1}, colour);
  dc.FillSolid({r.right - 1, r.top + 1, r.right, r.bottom - 1}, colour);
}

}  // namespace

void PaintSignal(platform::graphics::DeviceContext& dc, const Rect& bar, int signalBars) {
  const int top = bar.top + kInset;
  const int bottom = bar.bottom - kInset;
  const int left = bar.left + kInset;
  // The antenna: a mast under a funnel three rows deep.
  const int mast = left + kAntennaWidth / 2;
  // The rows are 5, 3 and 1 pixels wide, and the last sits right on the mast's column.
  for (int row = 0; row < 3; ++row) {
    dc.FillSolid({left + row, top + row, left + kAntennaWidth - row, top + row + 1}, kLit);
  }
  dc.FillSolid({mast, top + 3, mast + 1, bottom}, kLit);
  // The bars rise in even steps to the full height of the mast.
  int x = left + kAntennaWidth + 2;
  // With five bars and 20 pixels of height the bars are 4, 8, 12, 16 and 20 high. Those the signal
  // does not reach are still drawn, in the unlit colour.
  for (int index = 0; index < platform::device::kMaxSignalBars; ++index, x += kBarStep) {
    const int height = (bottom - top) * (index + 1) / platform::device::kMaxSignalBars;
    dc.FillSolid({x, bottom - height, x + kBarWidth, bottom}, index < signalBars ? kLit : kUnlit);
  }
}

void PaintBattery(platform::graphics::DeviceContext& dc, const Rect& bar, int right,
                  int batteryPercent) {
  const int top = bar.top + (bar.Height() - kBatteryHeight) / 2;
  // The terminal takes the last 2 pixels before right, and the body the 17 before them.
  const int left = right - kBatteryWidth - kTerminalWidth;
  const Rect body{left, top, left + kBatteryWidth, top + kBatteryHeight};
  Frame(dc, body, kLit);
  dc.FillSolid({body.right, top + 2, right, body.bottom - 2}, kLit);
  const Rect inside{body.left + 2, body.top + 2, body.right - 2, body.bottom - 2};
  // The clamp keeps the fill within the outline. The inside is 13 pixels wide, so 1 percent gives
  // (13 + 99) / 100 = 1 pixel, 50 percent gives 7, and 0 gives none.
  const int percent = std::clamp(batteryPercent, 0, 100);
  // Rounded up, so that any charge left shows.
  const int level = (inside.Width() * percent + 99) / 100;
  // Exactly 20 percent already counts as low.
  dc.FillSolid({inside.left, inside.top, inside.left + level, inside.bottom},
               percent <= kLowPercent ? kLowCharge : kCharge);
}

}  // namespace tsemu
