// The home screen's title bar shows the device's signal strength and battery charge, as
// device.json gives them, beside the time.
#include <gtest/gtest.h>

#include <vector>

#include "emulator/home/home_bars.h"
#include "platform/host/device.h"
#include "support/temp_device.h"

namespace {

using platform::graphics::Rect;

constexpr Rect kBar{0, 0, 176, tsemu::kStatusBarHeight};

struct Counts {
  int signal = 0;     // white pixels at the bar's left, where the antenna and its bars stand
  int charge = 0;     // green pixels: the battery's level
  int lowCharge = 0;  // red pixels: a level running low
};

Counts PaintedWith(int signalBars, int batteryPercent) {
  platform::device::Config config = platform::device::StockConfig(176, 220);
  config.signalBars = signalBars;
  config.batteryPercent = batteryPercent;
  tstest::TempDevice device(config);
  platform::graphics::DeviceContext dc(kBar.right, kBar.bottom);
  tsemu::PaintStatusBar(dc, kBar);
  Counts counts;
  for (int y = kBar.top; y < kBar.bottom; ++y) {
    for (int x = kBar.left; x < kBar.right; ++x) {
      const COLORREF pixel = dc.GetPixel(x, y);
      const int red = pixel & 0xFF;
      const int green = (pixel >> 8) & 0xFF;
      const int blue = (pixel >> 16) & 0xFF;
      counts.signal += x < kBar.Width() / 4 && pixel == platform::graphics::Rgb(0xFF, 0xFF, 0xFF);
      counts.charge += green > red + 0x40 && green > blue + 0x40;
      counts.lowCharge += red > green + 0x40 && red > blue + 0x40;
    }
  }
  return counts;
}

TEST(StatusIcons, EachSignalBarLightsUpInTurn) {
  std::vector<int> lit;
  for (int bars = 0; bars <= platform::device::kMaxSignalBars; ++bars) {
    lit.push_back(PaintedWith(bars, 80).signal);
  }
  EXPECT_GT(lit.front(), 0) << "the antenna shows without a signal";
  for (size_t bars = 1; bars < lit.size(); ++bars) EXPECT_GT(lit[bars], lit[bars - 1]) << bars;
}

TEST(StatusIcons, TheBatteryFillsToItsChargeAndTurnsRedWhenLow) {
  const Counts empty = PaintedWith(4, 0);
  EXPECT_EQ(empty.charge + empty.lowCharge, 0);
  const Counts low = PaintedWith(4, 10);
  EXPECT_GT(low.lowCharge, 0);
  EXPECT_EQ(low.charge, 0);
  const Counts half = PaintedWith(4, 50);
  const Counts full = PaintedWith(4, 100);
  EXPECT_EQ(half.lowCharge + full.lowCharge, 0);
  EXPECT_GT(half.charge, 0);
  EXPECT_GT(full.charge, half.charge * 3 / 2);
}

}  // namespace
