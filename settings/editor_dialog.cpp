/*
 * Turns dialog messages into calls of the hooks that the editing dialogs implement.
 */
#include "settings/editor_dialog.h"

namespace ts {

namespace windows = platform::windows;

intptr_t EditorDialog::OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case windows::WM_INITDIALOG:
      Initialise();
      return 1;
    case windows::WM_COMMAND:
      OnCommand(CommandId(wParam));
      return 1;
    case windows::WM_INITMENUPOPUP:
      return OnMenuPopup(reinterpret_cast<windows::Menu*>(wParam));
    case windows::WM_HOTKEY:
      // Only Back is sent on to the focused window; other hot keys are left alone, and both cases
      // return 0.
      if (HotKeyCode(lParam) == windows::VK_TBACK) {
        windows::SendBackToFocusWindow(message, wParam, lParam);
      }
      return 0;
  }
  return 0;
}

}  // namespace ts
