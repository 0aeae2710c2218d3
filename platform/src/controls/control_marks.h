// The small marks the phone's controls draw in pixels: the tick of a check box, the arrows of a
// spinner, and the scroll bar of a list or a dialog taller than its window. Each is built from
// whole-pixel rectangles, so it stays crisp at every screen size.
#pragma once

#include "windows/window_core.h"

namespace platform::windows::marks {

// A tick filling the box, its strokes about a fifth of the box thick.
void DrawTick(graphics::DeviceContext& dc, const Rect& box, COLORREF colour);

// A solid triangle centred in the area, pointing left or right.
enum class Direction { Left, Right };
void DrawArrow(graphics::DeviceContext& dc, const Rect& area, Direction direction, COLORREF colour);

// A vertical scroll bar along the bar's rectangle: a light track and the thumb, whose length and
// place show the part shown (shown units from first) of the whole (total units).
void DrawScrollBar(graphics::DeviceContext& dc, const Rect& bar, int first, int shown, int total);

}  // namespace platform::windows::marks
