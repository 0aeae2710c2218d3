/*
 * Prepares a new dialog in one pass: it measures, lets the shell make the dialog full-screen, then
 * walks the children to hook edit boxes, scale and set fonts, and finally adds the soft-key bar.
 * The hook sends messages on to the edit procedure saved during that walk.
 */
#include "ui/dialog_setup.h"

#include "platform/system.h"
#include "platform/text.h"
#include "platform/window_controls.h"
#include "ui/dialog_scale.h"
#include "ui/ui_environment.h"
#include "ui/ui_font.h"

namespace ts {

namespace {

namespace windows = platform::windows;
using platform::graphics::Rect;
using windows::Window;

// The shell's full-screen flags for a dialog with a soft-key bar; the newest platforms take one
// flag more.
constexpr uint32_t kFullScreenFlags =
    windows::SHIDIF_DONEBUTTON | windows::SHIDIF_SIZEDLGFULLSCREEN | windows::SHIDIF_SIPDOWN;
constexpr uint32_t kNewerFullScreenFlag = windows::SHIDIF_WANTSCROLLBAR;
constexpr int kNewerFullScreenLevel = 3;

// Back no longer does its default and is reported to the dialog.
constexpr uint32_t kBackTakeOverBits = windows::SHMBOF_NODEFAULT | windows::SHMBOF_NOTIFY;
// The same bits serve as mask and as values, so both flags are switched on.
constexpr intptr_t kBackTakeOver = windows::OverrideKeyFlags(kBackTakeOverBits, kBackTakeOverBits);

// Every edit box shares its class's procedure, so one slot holds the one they had.
windows::WindowProc previousEditProc = nullptr;

struct InterfaceFonts {
  const platform::graphics::Font& normal;
  const platform::graphics::Font& bold;
  bool boldLabels;
};

// Window class names ignore case, so the comparison does too.
bool IsClass(Window* control, std::u16string_view name) {
  return platform::text::EqualNoCase(windows::GetClassName(control), name);
}

void ScaleControl(Window* control, const DialogScale& scale, const Rect& workArea) {
  Rect rect = windows::GetWindowRect(control);
  // Window rectangles are in screen coordinates, while scaling works from the work area's corner:
  // with a work area starting at 26, a control at 36 counts as 10.
  rect.Offset(-workArea.left, -workArea.top);
  const Rect scaled = ScaleDialogRect(rect, scale);
  windows::MoveWindow(control, scaled.left, scaled.top, scaled.Width(), scaled.Height(), true);
}

void SetControlFont(Window* control, const InterfaceFonts& fonts) {
  const bool bold = fonts.boldLabels && IsClass(control, u"static") &&
                    windows::GetDlgCtrlID(control) != kPlainLabelId;
  const platform::graphics::Font& font = bold ? fonts.bold : fonts.normal;
  // The message carries the font's address, so the font must outlive the control; GetUiFont hands
  // out references to lasting objects.
  windows::SendMessage(control, windows::WM_SETFONT, reinterpret_cast<uintptr_t>(&font), 0);
}

void CreateSoftKeyBar(platform::modules::Module* instance, Window* dialog, uint32_t menuBarId,
                      bool takeOverBack) {
  Window* bar = windows::CreateMenuBar(dialog, instance, menuBarId);
  if (bar && takeOverBack) {
    windows::SendMessage(bar, windows::SHCMBM_OVERRIDEKEY, windows::VK_TBACK, kBackTakeOver);
  }
}

}  // namespace

void SetupDialog(platform::modules::Module* instance, Window* dialog, uint32_t menuBarId,
                 uint32_t options) {
  // Measured before the shell resizes the dialog, because the factors come from the template's
  // width.
  const Rect created = windows::GetWindowRect(dialog);
  const Rect workArea = windows::GetWorkArea();
  const int screenWidth = platform::system::GetMetric(platform::system::Metric::ScreenWidth);
  const DialogScale scale = ComputeDialogScale(created, workArea, screenWidth);

  const bool newer = GetPlatformLevel() >= kNewerFullScreenLevel;
  windows::InitFullScreenDialog(dialog,
                                newer ? kFullScreenFlags | kNewerFullScreenFlag : kFullScreenFlags);

  // Bold labels are dropped when the interface language is Chinese, even if asked for.
  const InterfaceFonts fonts{GetUiFont(false), GetUiFont(true),
                             (options & kSetupBoldLabels) && !IsChineseUiLanguage()};
  for (Window* control : windows::GetChildren(dialog)) {
    if (IsClass(control, u"Edit")) {
      // Run the set-up once per dialog: a second run would save SelectAllOnFocus as its own
      // predecessor, and its calls would never end.
      previousEditProc = windows::SetWindowProc(control, SelectAllOnFocus);
    }
    // A zero factor would collapse the controls, so they then keep the template's layout.
    if ((options & kSetupScale) && scale.x > 0) ScaleControl(control, scale, workArea);
    if (options & kSetupFonts) SetControlFont(control, fonts);
  }

  if (menuBarId != 0) {
    CreateSoftKeyBar(instance, dialog, menuBarId, options & kSetupTakeOverBack);
  }
}

intptr_t SelectAllOnFocus(Window* edit, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (message == windows::WM_SETFOCUS) {
    // A selection from 0 to -1 covers the whole text.
    windows::CallWindowProc(previousEditProc, edit, windows::EM_SETSEL, 0, -1);
  }
  // The focus message is passed on as well, since the edit box still needs it for its own work.
  return windows::CallWindowProc(previousEditProc, edit, message, wParam, lParam);
}

}  // namespace ts
