// The focus: one focused window per top-level window, moved with up and down between the
// controls that take it, and kept in view in a dialog taller than the screen.
#include <algorithm>

#include "platform/window_controls.h"
#include "windows/window_core.h"

namespace platform::windows {

namespace {

// How far a scrolled dialog may go: its lowest visible child at the bottom of the client area.
int MaxScroll(const WindowObject* top) {
  int bottom = 0;
  for (const auto& child : top->children) {
    if (child->visible) bottom = std::max(bottom, child->rect.bottom);
  }
  return std::max(0, bottom - top->rect.Height());
}

// A static text right above a control is its label: showing the control shows it too.
Rect WithLabel(const WindowObject* top, const WindowObject* child) {
  Rect region = child->rect;
  auto it = std::find_if(top->children.begin(), top->children.end(),
                         [child](const auto& held) { return held.get() == child; });
  if (it == top->children.begin() || it == top->children.end()) return region;
  const WindowObject* before = std::prev(it)->get();
  if (before->visible && IsTextClass(before, u"Static") && before->rect.bottom <= child->rect.top) {
    region.top = std::min(region.top, before->rect.top);
  }
  return region;
}

}  // namespace

bool TakesFocus(const WindowObject* window) {
  const ControlClass* known = FindControlClass(window->className);
  if (!known || !known->takesFocus) return false;
  // A group box is a button-class frame around others.
  return !(IsTextClass(window, u"Button") && (window->style & BS_TYPEMASK) == BS_GROUPBOX);
}

WindowObject* NextFocusable(WindowObject* top, const WindowObject* from, int step) {
  auto& children = top->children;
  const int count = static_cast<int>(children.size());
  auto found = std::find_if(children.begin(), children.end(),
                            [from](const auto& held) { return held.get() == from; });
  int index = found == children.end() ? (step > 0 ? -1 : count)
                                      : static_cast<int>(found - children.begin());
  for (index += step; index >= 0 && index < count; index += step) {
    WindowObject* candidate = children[index].get();
    if (candidate->visible && candidate->enabled && TakesFocus(candidate)) return candidate;
  }
  return nullptr;
}

void ScrollIntoView(WindowObject* top, const WindowObject* child) {
  if (top->kind != WindowKind::Dialog || child->parent != top) return;
  const Rect region = WithLabel(top, child);
  const int height = top->rect.Height();
  int scroll = top->scrollY;
  if (region.bottom > scroll + height) scroll = region.bottom - height;
  if (region.top < scroll) scroll = region.top;
  scroll = std::clamp(scroll, 0, MaxScroll(top));
  if (scroll != top->scrollY) {
    top->scrollY = scroll;
    InvalidateWindow(top->handle);
  }
}

Window* SetFocus(Window* window) {
  WindowObject* object = Resolve(window);
  if (!object) return nullptr;
  WindowObject* top = TopLevelOf(object);
  Window* previous = Lookup(top->focus) ? top->focus : nullptr;
  if (previous == window) return previous;
  top->focus = window;
  Window* topHandle = top->handle;
  if (previous) SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<uintptr_t>(window), 0);
  SendMessage(window, WM_SETFOCUS, reinterpret_cast<uintptr_t>(previous), 0);
  // The procedures may have destroyed either window.
  top = Lookup(topHandle);
  object = Lookup(window);
  if (top && object) ScrollIntoView(top, object);
  InvalidateWindow(topHandle);
  return previous;
}

Window* GetFocus() {
  const WindowObject* front = Lookup(GetForegroundWindow());
  return front && Lookup(front->focus) ? front->focus : nullptr;
}

}  // namespace platform::windows
