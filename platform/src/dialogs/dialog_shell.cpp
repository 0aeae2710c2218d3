// What the shell does for the device's dialogs: the full-screen initialisation, and the Back key
// handed to the focused control.
#include "windows/window_core.h"

namespace platform::windows {

bool InitFullScreenDialog(Window* dialog, uint32_t) {
  WindowObject* window = Resolve(dialog);
  if (!window || window->kind != WindowKind::Dialog) return false;
  window->rect = GetWorkArea();
  InvalidateWindow(dialog);
  return true;
}

bool SendBackToFocusWindow(uint32_t message, uintptr_t, intptr_t lParam) {
  const bool isBack = message == WM_HOTKEY && HotKeyCode(lParam) == VK_TBACK;
  Window* focus = GetFocus();
  if (!isBack || !focus) return false;
  if (lParam & MOD_KEYUP) {
    SendMessage(focus, WM_KEYUP, VK_BACK, 0);
  } else {
    SendMessage(focus, WM_KEYDOWN, VK_BACK, 0);
    if (IsWindow(focus)) SendMessage(focus, WM_CHAR, u'\b', 0);
  }
  return true;
}

}  // namespace platform::windows
