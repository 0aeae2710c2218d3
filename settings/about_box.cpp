/*
 * Runs one dialog that sets itself up and closes on the first command or key press.
 */
#include "settings/about_box.h"

#include "settings/resource.h"
#include "ui/dialog_setup.h"
#include "ui/settings_dialog.h"

namespace ts {

namespace {

namespace windows = platform::windows;

class AboutBox : public SettingsDialog {
 public:
  void Show(windows::Window* owner) { Run(IDD_ABOUT, owner); }

 protected:
  intptr_t OnMessage(uint32_t message, uintptr_t, intptr_t) override {
    switch (message) {
      case windows::WM_INITDIALOG:
        SetupDialog(Instance(), Dialog(), IDR_CLOSE_BAR, kSetupPlain);
        SetTitle(IDS_TITLE_ABOUT);
        return 1;
      case windows::WM_COMMAND:
      case windows::WM_KEYDOWN:
        // Every way out gives the same result, which Show discards, so callers learn nothing from
        // how the box was closed.
        Close(kDialogAccepted);
        return 1;
    }
    return 0;
  }
};

}  // namespace

void ShowAboutBox(windows::Window* owner) { AboutBox().Show(owner); }

}  // namespace ts
