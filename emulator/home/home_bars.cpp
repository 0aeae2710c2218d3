#include "emulator/home/home_bars.h"

#include "emulator/home/date_time_text.h"
#include "emulator/home/status_icons.h"
#include "platform/clock.h"
#include "platform/host/device.h"

namespace tsemu {

namespace {

using platform::graphics::Rect;
using platform::graphics::Rgb;

constexpr COLORREF kBarColour = Rgb(0x20, 0x30, 0x50);
constexpr COLORREF kBarTextColour = Rgb(0xFF, 0xFF, 0xFF);
constexpr int kBarPadding = 4;

void DrawBarText(platform::graphics::DeviceContext& dc, std::u16string_view text, Rect bar,
                 uint32_t alignment) {
  // Shrinks a copy of the rectangle: a bar from 0 to 240 keeps its text between 4 and 236.
  bar.Inflate(-kBarPadding, 0);
  dc.SetTextColor(kBarTextColour);
  dc.SetBkMode(platform::graphics::BkMode::Transparent);
  // DT_NOPREFIX draws an ampersand in a label as it is instead of underlining the next letter.
  dc.DrawText(text, bar,
              alignment | platform::graphics::DT_SINGLELINE | platform::graphics::DT_VCENTER |
                  platform::graphics::DT_NOPREFIX);
}

}  // namespace

void PaintStatusBar(platform::graphics::DeviceContext& dc, const Rect& bar) {
  dc.FillSolid(bar, kBarColour);
  const std::u16string time = FormatTimeOfDay(platform::clock::GetLocalTime());
  DrawBarText(dc, time, bar, platform::graphics::DT_RIGHT);
  // The device's own signal and battery, as its configuration gives them.
  const platform::device::Config& device = platform::device::Current();
  PaintSignal(dc, bar, device.signalBars);
  const int timeLeft = bar.right - kBarPadding - dc.GetTextExtent(time).width;
  PaintBattery(dc, bar, timeLeft - kBarPadding, device.batteryPercent);
}

void PaintSoftKeyBar(platform::graphics::DeviceContext& dc, const Rect& bar,
                     std::u16string_view left, std::u16string_view right) {
  dc.FillSolid(bar, kBarColour);
  DrawBarText(dc, left, bar, platform::graphics::DT_LEFT);
  DrawBarText(dc, right, bar, platform::graphics::DT_RIGHT);
}

}  // namespace tsemu
