// Modal dialogs: each runs a loop of its own on the one thread until EndDialog, so dialogs nest
// and the caller of each resumes when it ends.
#include "dialog_state.h"

namespace platform::windows {

namespace {

// A dialog destroyed behind its loop's back ends that loop too.
DialogState* LiveState(Window* dialog) {
  return IsWindow(dialog) ? StateOf<DialogState>(dialog) : nullptr;
}

}  // namespace

intptr_t DialogBox(modules::Module* module, uint32_t templateId, Window* owner, DialogProc proc,
                   intptr_t param) {
  const auto data = modules::FindResource(module, modules::ResourceType::Dialog, templateId);
  if (!data) return -1;
  const std::optional<DialogTemplate> dialogTemplate = ParseDialogTemplate(*data);
  if (!dialogTemplate) return -1;
  Window* dialog = CreateDialogWindow(module, *dialogTemplate, owner, proc);
  if (SendMessage(dialog, WM_INITDIALOG, 0, param) && LiveState(dialog) &&
      !LiveState(dialog)->ended) {
    if (Window* first = NextFocusable(dialog, nullptr, 1)) SetFocus(first);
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
  DialogState* state = LiveState(dialog);
  if (!state) return false;
  state->ended = true;
  state->result = result;
  dialog->visible = false;
  InvalidateWindow(dialog);
  return true;
}

Window* GetDlgItem(Window* dialog, int id) {
  if (!IsWindow(dialog)) return nullptr;
  for (const auto& child : dialog->children) {
    if (child->id == id) return child.get();
  }
  return nullptr;
}

intptr_t SendDlgItemMessage(Window* dialog, int id, uint32_t message, uintptr_t wParam,
                            intptr_t lParam) {
  return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

}  // namespace platform::windows
