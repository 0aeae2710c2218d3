/*
 * Shows the schemes in a list and installs the chosen one. RunSchemeDialog passes the InstallerRun
 * as the dialog's creation parameter; WM_INITDIALOG stores it in the window data, where later
 * messages find it. Filling the list box and run.schemes in step lets one row number index both,
 * and Apply depends on that to turn the selection into a path. Once a valid row is chosen, Apply
 * ends the dialog whether or not the installation worked.
 */
#include "installer/scheme_dialog.h"

#include "installer/current_scheme.h"
#include "installer/plugin_registration.h"
#include "installer/resource.h"
#include "installer/scheme_generation.h"
#include "model/strings.h"
#include "platform/ui.h"
#include "platform/window_controls.h"
#include "ui/dialog_setup.h"
#include "ui/resource_message.h"

namespace ts {

namespace {

namespace windows = platform::windows;
using platform::graphics::Rect;
using windows::Window;

constexpr int32_t kEndApplied = 1;
constexpr int32_t kEndClosed = 2;
// Back is the dialog's to handle (it closes it); the text keeps the normal font.
constexpr uint32_t kSchemeDialogSetup = kSetupTakeOverBack | kSetupScale | kSetupFonts;

InstallerRun* RunOf(Window* dialog) {
  return reinterpret_cast<InstallerRun*>(windows::GetWindowData(dialog));
}

// The list takes the rest of the screen below the text, with its left margin kept on every side.
void FitSchemeList(Window* dialog, Window* list) {
  const Rect dialogRect = windows::GetWindowRect(dialog);
  const Rect listRect = windows::GetWindowRect(list);
  const int left = listRect.left - dialogRect.left;
  const int top = listRect.top - dialogRect.top;
  // With a dialog spanning 0 to 240 and the list at 6, the width is 240 - 2 * 6 = 228. The right
  // edge serves as the width, which holds while the dialog starts at 0. The height also leaves
  // room for the menu bar.
  windows::MoveWindow(list, left, top, dialogRect.right - 2 * left,
                      dialogRect.bottom - windows::MenuBarHeight() - top - left, false);
}

void FillSchemeList(InstallerRun& run, Window* list) {
  const auto addRow = [list](std::u16string_view row) {
    // The message carries a bare pointer, and a view need not end with a NUL, so a terminated copy
    // is kept alive across the call.
    const std::u16string text(row);
    windows::SendMessage(list, windows::LB_ADDSTRING, 0, reinterpret_cast<intptr_t>(text.c_str()));
  };
  // Each row is added right after its path, so the list box must keep insertion order; a sorted
  // one would break the match between rows and run.schemes.
  ListSchemes(run.schemes, addRow, u"\\Windows\\");
  ListSchemes(run.schemes, addRow, run.paths.homeFolder);
}

// The active scheme's row, else the first one.
int32_t PreselectedRow(const SchemeList& schemes) {
  std::u16string current;
  if (!ReadCurrentScheme(current)) return 0;
  for (int32_t row = 0; row < schemes.Count(); ++row) {
    // Paths are compared without regard to case. The generated scheme is never listed, so when it
    // is the active one no row matches and the first is chosen.
    if (EqualNoCase(*schemes.Get(row), current)) return row;
  }
  return 0;
}

void InitDialog(InstallerRun& run, Window* dialog) {
  SetupDialog(run.instance, dialog, IDR_SOFTKEYS, kSchemeDialogSetup);
  windows::SetWindowText(dialog, run.title);
  Window* list = windows::GetDlgItem(dialog, IDC_SCHEME_LIST);
  FitSchemeList(dialog, list);
  const platform::ui::WaitCursor busy;
  FillSchemeList(run, list);
  if (run.schemes.Count() > 0) {
    windows::SendMessage(list, windows::LB_SETCURSEL, PreselectedRow(run.schemes), 0);
  }
}

// Registers the plugin, writes the band's copy of the scheme and makes it the active one.
bool InstallScheme(InstallerRun& run, const std::u16string& source) {
  const platform::ui::WaitCursor busy;
  RegisterPlugin(run.paths.pluginPath);
  const std::u16string& generated = run.paths.generatedSchemePath;
  // Generation comes before any change to the active scheme, so a source that cannot be
  // transformed leaves the current setting alone.
  if (!GenerateScheme(source, generated)) return false;
  std::u16string current;
  // The home screen reloads only when the value changes, so the same path goes through empty.
  if (ReadCurrentScheme(current) && EqualNoCase(current, generated)) {
    run.activation.ApplyScheme(u"");
  }
  return run.activation.ApplyScheme(generated);
}

void Apply(InstallerRun& run, Window* dialog) {
  const intptr_t row =
      windows::SendDlgItemMessage(dialog, IDC_SCHEME_LIST, windows::LB_GETCURSEL, 0, 0);
  // Without a selection, as in an empty list, the row is negative: nothing is installed and the
  // dialog stays open.
  if (row < 0 || row >= run.schemes.Count()) return;
  const bool installed = InstallScheme(run, *run.schemes.Get(static_cast<int32_t>(row)));
  if (installed) {
    ShowResourceMessage(run.instance, dialog, 0, IDS_GENERATED, kMessageInfo);
  } else {
    ShowResourceMessage(run.instance, dialog, 0, IDS_GENERATION_FAILED, kMessageError);
  }
  windows::EndDialog(dialog, kEndApplied);
}

bool IsBackReleased(intptr_t lParam) {
  // The press of Back lacks the key-up flag and is ignored, so only the release closes the dialog.
  return windows::HotKeyCode(lParam) == windows::VK_TBACK && (lParam & windows::MOD_KEYUP) != 0;
}

intptr_t SchemeDialogProc(Window* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (message == windows::WM_INITDIALOG) {
    // Must come before InitDialog, whose run is read back from the window data.
    windows::SetWindowData(dialog, lParam);
    InitDialog(*RunOf(dialog), dialog);
    return 1;
  }
  InstallerRun* run = RunOf(dialog);
  // Messages can arrive before WM_INITDIALOG has stored the run; 0 leaves them to the default
  // handling.
  if (!run) return 0;
  switch (message) {
    case windows::WM_COMMAND:
      switch (windows::CommandId(wParam)) {
        case IDM_APPLY:
          Apply(*run, dialog);
          return 1;
        case IDM_CLOSE:
          windows::EndDialog(dialog, kEndClosed);
          return 1;
      }
      return 0;
    case windows::WM_HOTKEY:
      if (!IsBackReleased(lParam)) return 0;
      windows::EndDialog(dialog, kEndClosed);
      return 1;
  }
  return 0;
}

}  // namespace

intptr_t RunSchemeDialog(InstallerRun& run) {
  return windows::DialogBox(run.instance, IDD_SCHEMES, nullptr, SchemeDialogProc,
                            reinterpret_cast<intptr_t>(&run));
}

}  // namespace ts
