// Modal dialogs: each runs a loop of its own on the one thread until EndDialog, so dialogs nest
// and the caller of each resumes when it ends.
#include "dialogs/dialog_state.h"

namespace platform::windows {

namespace {

// A dialog destroyed behind its loop's back ends that loop too.
DialogState* LiveState(Window* dialog) { return StateOf<DialogState>(Lookup(dialog)); }

}  // namespace

intptr_t DialogBox(modules::Module* module, uint32_t templateId, Window* owner, DialogProc proc,
                   intptr_t param) {
  const auto data = modules::FindResource(module, modules::ResourceType::Dialog, templateId);
  if (!data) return -1;
  const std::optional<DialogTemplate> dialogTemplate = ParseDialogTemplate(*data);
  if (!dialogTemplate) return -1;
  Window* dialog = CreateDialogWindow(module, *dialogTemplate, owner, proc);
  if (!dialog) return -1;
  if (SendMessage(dialog, WM_INITDIALOG, 0, param) && LiveState(dialog) &&
      !LiveState(dialog)->ended) {
    if (WindowObject* first = NextFocusable(Lookup(dialog), nullptr, 1)) SetFocus(first->handle);
  }
  const bool finished = RunModalLoop([dialog] {
    const DialogState* state = LiveState(dialog);
    return !state || state->ended;
  });
  const DialogState* state = LiveState(dialog);
  const intptr_t result = finished && state ? state->result : -1;
  DestroyWindow(dialog);
  return result;
}

bool EndDialog(Window* dialog, intptr_t result) {
  WindowObject* window = Resolve(dialog);
  auto* state = StateOf<DialogState>(window);
  if (!state) return false;
  state->ended = true;
  state->result = result;
  window->visible = false;
  InvalidateWindow(dialog);
  return true;
}

Window* GetDlgItem(Window* dialog, int id) {
  const WindowObject* window = Resolve(dialog);
  if (!window) return nullptr;
  for (const auto& child : window->children) {
    if (child->id == id) return child->handle;
  }
  return nullptr;
}

intptr_t SendDlgItemMessage(Window* dialog, int id, uint32_t message, uintptr_t wParam,
                            intptr_t lParam) {
  Window* item = GetDlgItem(dialog, id);
  return item ? SendMessage(item, message, wParam, lParam) : 0;
}

}  // namespace platform::windows
