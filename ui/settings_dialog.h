// The common shape of the settings dialogs: each is an object that runs one dialog template of
// the plugin library modally and answers its messages. The object lives on its caller's stack for
// as long as the dialog runs, so a dialog's working copy is simply one of its members.
#pragma once

#include <cstdint>

#include "platform/modules.h"
#include "platform/windows.h"

namespace ts {

// What a dialog's result means: 1 accepted (the OK command closed it); anything else cancelled.
constexpr intptr_t kDialogAccepted = 1;
constexpr intptr_t kDialogCancelled = 2;

class SettingsDialog {
 public:
  SettingsDialog() = default;
  virtual ~SettingsDialog() = default;
  SettingsDialog(const SettingsDialog&) = delete;
  SettingsDialog& operator=(const SettingsDialog&) = delete;

 protected:
  // Runs the plugin library's template modally over the owner and gives the number of the
  // command that closed it; -1 when it could not run.
  intptr_t Run(uint32_t templateId, platform::windows::Window* owner);

  // Every message of the dialog, the initialisation first. Nonzero for the ones handled.
  virtual intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;

  platform::windows::Window* Dialog() const { return dialog_; }
  static platform::modules::Module* Instance();

  // Ends the dialog with the result.
  void Close(intptr_t result) const;
  // The title from the string table.
  void SetTitle(uint32_t stringId) const;
  // Shows message `textId` with an empty caption and gives the button pressed.
  int Message(uint32_t textId, uint32_t flags) const;

 private:
  static intptr_t Procedure(platform::windows::Window* dialog, uint32_t message, uintptr_t wParam,
                            intptr_t lParam);

  platform::windows::Window* dialog_ = nullptr;
};

using platform::windows::CommandCode;
using platform::windows::CommandId;
using platform::windows::HotKeyCode;

}  // namespace ts
