// The focus: one focused window per top-level window, moved with up and down between the
// controls that take it, and kept in view in a dialog taller than the screen.
#include <algorithm>

#include "platform/window_controls.h"
#include "window_core.h"

namespace platform::windows {

namespace {

// How far a scrolled dialog may go: its lowest visible child at the bottom of the client area.
int MaxScroll(Window* top) {
  int bottom = 0;
  for (const auto& child : top->children) {
    if (child->visible) bottom = std::max(bottom, child->rect.bottom);
  }
  return std::max(0, bottom - top->rect.Height());
}

// A static text right above a control is its label: showing the control shows it too.
Rect WithLabel(Window* top, Window* child) {
  Rect region = child->rect;
  auto it = std::find_if(top->children.begin(), top->children.end(),
                         [child](const auto& held) { return held.get() == child; });
  if (it == top->children.begin() || it == top->children.end()) return region;
  Window* before = std::prev(it)->get();
  if (before->visible && IsTextClass(before, u"Static") && before->rect.bottom <= child->rect.top) {
    region.top = std::min(region.top, before->rect.top);
  }
  return region;
}

}  // namespace

bool TakesFocus(Window* window) {
  const ControlClass* known = FindControlClass(window->className);
  if (!known || !known->takesFocus) return false;
  // A group box is a button-class frame around others.
  return !(IsTextClass(window, u"Button") && (window->style & BS_TYPEMASK) == BS_GROUPBOX);
}

Window* NextFocusable(Window* top, Window* from, int step) {
  auto& children = top->children;
  const int count = static_cast<int>(children.size());
  auto found = std::find_if(children.begin(), children.end(),
                            [from](const auto& held) { return held.get() == from; });
  int index = found == children.end() ? (step > 0 ? -1 : count)
                                      : static_cast<int>(found - children.begin());
  for (index += step; index >= 0 && index < count; index += step) {
    Window* candidate = children[index].get();
    if (candidate->visible && candidate->enabled && TakesFocus(candidate)) return candidate;
  }
  return nullptr;
}

void ScrollIntoView(Window* top, Window* child) {
  if (top->kind != WindowKind::Dialog || child->parent != top) return;
  const Rect region = WithLabel(top, child);
  const int height = top->rect.Height();
  int scroll = top->scrollY;
  if (region.bottom > scroll + height) scroll = region.bottom - height;
  if (region.top < scroll) scroll = region.top;
  scroll = std::clamp(scroll, 0, MaxScroll(top));
  if (scroll != top->scrollY) {
    top->scrollY = scroll;
    InvalidateWindow(top);
  }
}

Window* SetFocus(Window* window) {
  if (!IsWindow(window)) return nullptr;
  Window* top = TopLevelOf(window);
  Window* previous = top->focus;
  if (previous == window) return previous;
  top->focus = window;
  if (IsWindow(previous))
    SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<uintptr_t>(window), 0);
  SendMessage(window, WM_SETFOCUS, reinterpret_cast<uintptr_t>(previous), 0);
  ScrollIntoView(top, window);
  InvalidateWindow(top);
  return previous;
}

Window* GetFocus() {
  Window* front = GetForegroundWindow();
  return front && IsWindow(front->focus) ? front->focus : nullptr;
}

}  // namespace platform::windows
