// The two bars of the home screen around its plugins: the status bar with the signal, the battery
// and the time on top and the soft-key bar with the labels of the two soft keys at the bottom.
#pragma once

#include <string_view>

#include "platform/graphics.h"

namespace tsemu {

inline constexpr int kStatusBarHeight = 20;
inline constexpr int kSoftKeyBarHeight = 20;

void PaintStatusBar(platform::graphics::DeviceContext& dc, const platform::graphics::Rect& bar);
void PaintSoftKeyBar(platform::graphics::DeviceContext& dc, const platform::graphics::Rect& bar,
                     std::u16string_view left, std::u16string_view right);

}  // namespace tsemu
