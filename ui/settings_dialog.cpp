/*
 * Connects a modal dialog's messages to a C++ object. Run passes the object's address along with
 * the template, Procedure stores it in the window at initialisation, and later messages find it
 * there and go to OnMessage. Close, SetTitle and Message rely on the window handle saved in that
 * same step.
 */
#include "ui/settings_dialog.h"

#include "model/module_handle.h"
#include "ui/resource_message.h"
#include "ui/resource_text.h"

namespace ts {

namespace windows = platform::windows;

intptr_t SettingsDialog::Run(uint32_t templateId, windows::Window* owner) {
  return windows::DialogBox(Instance(), templateId, owner, Procedure,
                            reinterpret_cast<intptr_t>(this));
}

platform::modules::Module* SettingsDialog::Instance() { return PluginModule(); }

void SettingsDialog::Close(intptr_t result) const { windows::EndDialog(dialog_, result); }

void SettingsDialog::SetTitle(uint32_t stringId) const {
  windows::SetWindowText(dialog_, LoadResourceText(Instance(), stringId, kTitleCapacity));
}

int SettingsDialog::Message(uint32_t textId, uint32_t flags) const {
  return ShowResourceMessage(Instance(), dialog_, 0, textId, flags);
}

intptr_t SettingsDialog::Procedure(windows::Window* dialog, uint32_t message, uintptr_t wParam,
                                   intptr_t lParam) {
  // The object comes with the initialisation; messages the dialog gets before it have nobody to
  // answer them.
  if (message == windows::WM_INITDIALOG) {
    // Both are set before OnMessage sees the initialisation, so its handler can already use
    // Dialog().
    windows::SetWindowData(dialog, lParam);
    reinterpret_cast<SettingsDialog*>(lParam)->dialog_ = dialog;
  }
  auto* self = reinterpret_cast<SettingsDialog*>(windows::GetWindowData(dialog));
  // Zero reports the message as not handled.
  return self ? self->OnMessage(message, wParam, lParam) : 0;
}

}  // namespace ts
