// The status icons of the home screen's title bar, as the phone draws them from the device's
// configuration: the signal strength as rising bars beside an antenna, and the battery as an
// outline filled to its charge (red once it runs low). Drawn in whole pixels at fixed sizes, so
// they look the same on every screen.
#pragma once

#include "platform/graphics.h"

namespace tsemu {

// The antenna and its five bars from the bar's left edge.
void PaintSignal(platform::graphics::DeviceContext& dc, const platform::graphics::Rect& bar,
                 int signalBars);
// The battery ending at x = right.
void PaintBattery(platform::graphics::DeviceContext& dc, const platform::graphics::Rect& bar,
                  int right, int batteryPercent);

}  // namespace tsemu
