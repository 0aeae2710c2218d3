// What a dialog keeps beyond a window: its procedure, how it ended, and its template's font.
#pragma once

#include <memory>

#include "platform/host/dialog_template.h"
#include "windows/window_core.h"

namespace platform::windows {

struct DialogState : WindowExtra {
  DialogProc proc = nullptr;
  bool ended = false;
  intptr_t result = 0;
  std::unique_ptr<graphics::Font> font;

  bool CancelModal(Window* dialog) override { return EndDialog(dialog, IDCANCEL); }
};

// A dialog window from a template, over the owner, with its controls; not initialised yet.
// nullptr when the owner is given but names no window.
Window* CreateDialogWindow(modules::Module* module, const DialogTemplate& dialog, Window* owner,
                           DialogProc proc);

}  // namespace platform::windows
