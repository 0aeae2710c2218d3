// The tests' editor dialog (template IDD_EDITOR): a caption box, a type spinner with three
// entries, a check box and a "..." button over an OK / Cancel soft-key bar. What happened to it
// is kept in an EditorRun given as the dialog's parameter.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/window_controls.h"
#include "platform/windows.h"
#include "window_test_ids.h"

namespace wintest {

struct EditorRun {
  platform::modules::Module* module = nullptr;
  bool takeOverBack = true;
  uint32_t upDownStyle = TEST_UPDOWN_STYLE;
  bool disableBrowse = false;
  std::u16string initialCaption;
  size_t captionLimit = 0;        // characters the caption box takes as they are typed; 0: any
  bool selectAllOnFocus = false;  // the caption box selects its text whenever it gains the focus
  EditorRun* nested = nullptr;    // opened by the "..." button
  intptr_t nestedResult = 0;
  // What happened.
  platform::windows::Window* dialog = nullptr;
  std::vector<std::pair<int, int>> commands;  // (id, notification code)
  std::u16string caption;                     // when OK or Cancel came
  int type = -1;
  bool confirm = false;
};

// The procedure the caption box had before SelectAllOnFocus took its place.
inline platform::windows::WindowProc previousEditProc = nullptr;

inline intptr_t SelectAllOnFocus(platform::windows::Window* edit, uint32_t message,
                                 uintptr_t wParam, intptr_t lParam) {
  namespace windows = platform::windows;
  if (message == windows::WM_SETFOCUS) {
    windows::CallWindowProc(previousEditProc, edit, windows::EM_SETSEL, 0, -1);
  }
  return windows::CallWindowProc(previousEditProc, edit, message, wParam, lParam);
}

inline void SetUpEditor(platform::windows::Window* dialog, EditorRun& run) {
  namespace windows = platform::windows;
  run.dialog = dialog;
  windows::InitFullScreenDialog(dialog, 13);
  windows::Window* bar = windows::CreateMenuBar(dialog, run.module, IDR_OK_CANCEL);
  if (run.takeOverBack) {
    windows::SendMessage(bar, windows::SHCMBM_OVERRIDEKEY, windows::VK_TBACK, 0x30003);
  }
  windows::Window* list = windows::GetDlgItem(dialog, IDC_TYPE);
  windows::Window* spin =
      windows::CreateChildWindow(dialog, u"msctls_updown32", u"", run.upDownStyle, {}, 0);
  windows::PlaceAfter(spin, list);
  windows::SendMessage(spin, windows::UDM_SETBUDDY, reinterpret_cast<uintptr_t>(list), 0);
  for (const char16_t* entry : {u"Shortcut", u"MRU List", u"Folder"}) {
    windows::SendMessage(list, windows::LB_ADDSTRING, 0, reinterpret_cast<intptr_t>(entry));
  }
  windows::SendMessage(list, windows::LB_SETCURSEL, 0, 0);
  if (run.disableBrowse) windows::EnableWindow(windows::GetDlgItem(dialog, IDC_BROWSE), false);
  windows::Window* caption = windows::GetDlgItem(dialog, IDC_CAPTION);
  windows::SetWindowText(caption, run.initialCaption);
  if (run.captionLimit) windows::SendMessage(caption, windows::EM_LIMITTEXT, run.captionLimit, 0);
  if (run.selectAllOnFocus) previousEditProc = windows::SetWindowProc(caption, SelectAllOnFocus);
}

inline void CaptureEditor(platform::windows::Window* dialog, EditorRun& run) {
  namespace windows = platform::windows;
  run.caption = windows::GetWindowText(windows::GetDlgItem(dialog, IDC_CAPTION));
  run.type =
      static_cast<int>(windows::SendDlgItemMessage(dialog, IDC_TYPE, windows::LB_GETCURSEL, 0, 0));
  run.confirm = windows::SendDlgItemMessage(dialog, IDC_CONFIRM, windows::BM_GETCHECK, 0, 0) ==
                windows::BST_CHECKED;
}

inline intptr_t EditorProc(platform::windows::Window* dialog, uint32_t message, uintptr_t wParam,
                           intptr_t lParam) {
  namespace windows = platform::windows;
  auto* run = reinterpret_cast<EditorRun*>(windows::GetWindowData(dialog));
  switch (message) {
    case windows::WM_INITDIALOG:
      windows::SetWindowData(dialog, lParam);
      SetUpEditor(dialog, *reinterpret_cast<EditorRun*>(lParam));
      return 1;
    case windows::WM_COMMAND: {
      const int id = static_cast<int>(wParam & 0xFFFF);
      run->commands.emplace_back(id, static_cast<int>(wParam >> 16));
      if (id == windows::IDOK || id == windows::IDCANCEL) {
        CaptureEditor(dialog, *run);
        windows::EndDialog(dialog, id);
      }
      if (id == IDC_BROWSE && run->nested) {
        run->nestedResult = windows::DialogBox(run->module, IDD_EDITOR, dialog, EditorProc,
                                               reinterpret_cast<intptr_t>(run->nested));
      }
      return 1;
    }
    case windows::WM_HOTKEY:
      if (((lParam >> 16) & 0xFFFF) == windows::VK_TBACK) {
        windows::SendBackToFocusWindow(message, wParam, lParam);
      }
      return 0;
  }
  return 0;
}

inline intptr_t RunEditor(EditorRun& run, platform::windows::Window* owner = nullptr) {
  return platform::windows::DialogBox(run.module, IDD_EDITOR, owner, EditorProc,
                                      reinterpret_cast<intptr_t>(&run));
}

}  // namespace wintest
