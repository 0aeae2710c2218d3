// The shape the editing dialogs share: set up once, commands from the bar, and Back kept for the
// edit boxes, where it deletes, rather than leaving the dialog.
#pragma once

#include <cstdint>

#include "ui/settings_dialog.h"

namespace ts {

class EditorDialog : public SettingsDialog {
 protected:
  intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) final;

  virtual void Initialise() = 0;
  virtual void OnCommand(int id) = 0;
  // The bar's menu about to open; nonzero when handled.
  virtual intptr_t OnMenuPopup(platform::windows::Menu*) { return 0; }
};

}  // namespace ts
