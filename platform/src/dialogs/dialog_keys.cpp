// The dialog manager: which part of a dialog a key press goes to.
//
// The focused control is asked which keys it wants (WM_GETDLGCODE). One that wants all keys gets
// every key; otherwise up and down move the focus unless the control wants the arrows, Back has
// its default meaning, and the other keys go to the control. A dialog without a focused control
// gets the keys itself.
#include <algorithm>

#include "windows/window_core.h"

namespace platform::windows {

namespace {

// Past the first or last control the dialog still scrolls to its top or bottom, so that labels
// above or below the controls can be read.
void ScrollToEdge(WindowObject* dialog, int step) {
  int bottom = 0;
  for (const auto& child : dialog->children) {
    if (child->visible) bottom = std::max(bottom, child->rect.bottom);
  }
  const int scroll = step > 0 ? std::max(0, bottom - dialog->rect.Height()) : 0;
  if (scroll != dialog->scrollY) {
    dialog->scrollY = scroll;
    InvalidateWindow(dialog->handle);
  }
}

void MoveFocus(WindowObject* dialog, Window* from, int step) {
  if (const WindowObject* next = NextFocusable(dialog, Lookup(from), step)) {
    SetFocus(next->handle);
  } else {
    ScrollToEdge(dialog, step);
  }
}

// Back deletes in an edit box that has text; anywhere else it leaves the dialog as Cancel does.
void PressBack(Window* dialog, Window* focus) {
  const WindowObject* control = Lookup(focus);
  if (IsTextClass(control, u"Edit") && !control->text.empty()) {
    SendKeyStrokes(focus, VK_BACK);
  } else {
    SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  }
}

bool IsVertical(uint16_t key) { return key == VK_UP || key == VK_DOWN; }

}  // namespace

void DialogPressKey(Window* dialog, uint16_t key) {
  const WindowObject* window = Lookup(dialog);
  if (!window) return;
  Window* focus = Lookup(window->focus) ? window->focus : nullptr;
  const intptr_t wants = focus ? SendMessage(focus, WM_GETDLGCODE, key, 0) : 0;
  // The control may have closed the dialog while it answered.
  WindowObject* live = Lookup(dialog);
  if (!live) return;
  if (wants & DLGC_WANTALLKEYS) {
    SendKeyStrokes(focus, key);
  } else if (key == VK_TBACK) {
    PressBack(dialog, focus);
  } else if (IsVertical(key) && !(wants & DLGC_WANTARROWS) &&
             (focus || NextFocusable(live, nullptr, 1))) {
    MoveFocus(live, focus, key == VK_DOWN ? 1 : -1);
  } else {
    SendKeyStrokes(focus ? focus : dialog, key);
  }
}

}  // namespace platform::windows
