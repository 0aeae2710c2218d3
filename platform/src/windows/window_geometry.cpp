// Where windows are: rectangles on the screen and in client coordinates, the work area between
// the title bar and the soft-key bar, and dialog units.
#include <cmath>

#include "platform/system.h"
#include "windows/window_core.h"

namespace platform::windows {

namespace {

// Both bars are as high as the home screen's own bars, so that a dialog covers them exactly.
constexpr int kBarHeight = 20;
constexpr int kScrollBarWidth = 4;

// A dialog unit is a quarter of the base width and an eighth of the base height of the dialog
// font; a fixed base of 6 x 12 pixels makes a 118-unit template about as wide as the smallest
// screen (177 pixels for 176).
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 12;

struct Point {
  int x = 0;
  int y = 0;
};

// Where the client coordinate (0, 0) of a window lies on the screen.
Point ClientOrigin(const WindowObject* window) {
  if (!window) return {};
  if (!window->parent) return {window->rect.left, window->rect.top - window->scrollY};
  const Point parent = ClientOrigin(window->parent);
  return {parent.x + window->rect.left, parent.y + window->rect.top - window->scrollY};
}

int Scale(int units, int base, int divisor) {
  return static_cast<int>(std::lround(static_cast<double>(units) * base / divisor));
}

}  // namespace

Rect GetWindowRect(Window* handle) {
  const WindowObject* window = Resolve(handle);
  if (!window) return {};
  Rect rect = window->rect;
  if (window->parent) {
    const Point origin = ClientOrigin(window->parent);
    rect.Offset(origin.x, origin.y);
  }
  return rect;
}

Rect GetClientRect(Window* handle) {
  const WindowObject* window = Resolve(handle);
  if (!window) return {};
  return {0, 0, window->rect.Width(), window->rect.Height()};
}

Rect MapRect(Window* from, Window* to, const Rect& rect) {
  // nullptr stands for the screen; a handle that names no window maps nothing.
  const WindowObject* source = from ? Resolve(from) : nullptr;
  if (from && !source) return rect;
  const WindowObject* target = to ? Resolve(to) : nullptr;
  if (to && !target) return rect;
  const Point start = ClientOrigin(source);
  const Point end = ClientOrigin(target);
  Rect mapped = rect;
  mapped.Offset(start.x - end.x, start.y - end.y);
  return mapped;
}

// Every frame paints the whole screen, so a move without repainting still shows in the next one.
bool MoveWindow(Window* handle, int x, int y, int width, int height, bool) {
  WindowObject* window = Resolve(handle);
  if (!window) return false;
  window->rect = {x, y, x + width, y + height};
  InvalidateWindow(handle);
  return true;
}

Rect GetWorkArea() {
  const int width = system::GetMetric(system::Metric::ScreenWidth);
  const int height = system::GetMetric(system::Metric::ScreenHeight);
  return {0, TitleBarHeight(), width, height - MenuBarHeight()};
}

int TitleBarHeight() { return kBarHeight; }

int MenuBarHeight() { return kBarHeight; }

int ScrollBarWidth() { return kScrollBarWidth; }

Rect DialogUnitsToPixels(const Rect& units) {
  const int left = Scale(units.left, kBaseUnitX, 4);
  const int top = Scale(units.top, kBaseUnitY, 8);
  return {left, top, left + Scale(units.Width(), kBaseUnitX, 4),
          top + Scale(units.Height(), kBaseUnitY, 8)};
}

}  // namespace platform::windows
