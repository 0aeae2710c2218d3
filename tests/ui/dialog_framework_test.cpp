/*
 * Checks the dialog helpers by running real dialog templates and message boxes on an emulated
 * device, and the pure scaling, version and language functions by direct calls. Most dialog tests
 * pass a lambda to InsideDialog, which hands it through the dialog's creation parameter to
 * ProbeProc; that runs it on initialisation, so the checks happen while the controls exist. Where
 * input matters, Drive is given its script first, because the dialog or message box runs modally
 * inside the next call. What a test needs after the dialog has ended is copied into locals
 * captured by reference.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/module_handle.h"
#include "platform/host/device.h"
#include "platform/host/windows.h"
#include "platform/modules.h"
#include "settings/report_list.h"
#include "settings/resource.h"
#include "tests/settings/settings_device.h"
#include "ui/control_routines.h"
#include "ui/dialog_scale.h"
#include "ui/dialog_setup.h"
#include "ui/resource_message.h"
#include "ui/spinner.h"
#include "ui/ui_environment.h"
#include "ui/ui_font.h"

namespace ts {
namespace {

using platform::graphics::Rect;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using windows::Window;

// Runs one of the library's templates with a procedure of the test's own: `init` runs on the
// initialisation, every other message goes to `seen`.
struct Probe {
  // Must hold a callable: ProbeProc invokes it unconditionally, and an empty std::function throws.
  std::function<void(Window*)> init;
  // Receives hot-key messages only, in order of arrival; commands go to the list below and other
  // messages leave no trace.
  std::vector<std::pair<uint32_t, intptr_t>> seen;  // (message, lParam)
  std::vector<int> commands;
};

// The Probe travels as the creation parameter and is then kept in the window data, so one plain
// function can serve each test without globals. Returning 1 marks a message as handled, 0 leaves
// it to the default handling.
intptr_t ProbeProc(Window* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (message == windows::WM_INITDIALOG) {
    // Stored before init runs, because the set-up done there can itself send messages to the
    // dialog, and those find their Probe through the window data.
    windows::SetWindowData(dialog, lParam);
    reinterpret_cast<Probe*>(lParam)->init(dialog);
    return 1;
  }
  auto* probe = reinterpret_cast<Probe*>(windows::GetWindowData(dialog));
  // Messages can arrive before WM_INITDIALOG, when no Probe is attached yet; they are left
  // unhandled.
  if (!probe) return 0;
  if (message == windows::WM_HOTKEY) probe->seen.emplace_back(message, lParam);
  if (message == windows::WM_COMMAND) {
    // The low 16 bits of wParam carry the command id; the high bits carry the notification code
    // and are masked off.
    probe->commands.push_back(static_cast<int>(wParam & 0xFFFF));
    // Only these two ids end the dialog, and the id becomes the result that RunProbe returns.
    // Other commands are recorded and the dialog stays open.
    if ((wParam & 0xFFFF) == IDM_OK || (wParam & 0xFFFF) == IDM_CANCEL) {
      windows::EndDialog(dialog, wParam & 0xFFFF);
    }
    return 1;
  }
  return 0;
}

// The dialog keeps a bare pointer to the probe, which therefore has to outlive the call; since the
// dialog is modal, a probe on the caller's stack does.
intptr_t RunProbe(uint32_t templateId, Probe& probe) {
  return windows::DialogBox(PluginModule(), templateId, nullptr, ProbeProc,
                            reinterpret_cast<intptr_t>(&probe));
}

// Runs `init` inside a template that has just been created.
void InsideDialog(uint32_t templateId, std::function<void(Window*)> init) {
  // The result and the recorded messages are dropped here, so a test that needs them builds its
  // own Probe and calls RunProbe. A fatal ASSERT inside init leaves only the lambda, not the test.
  Probe probe{std::move(init), {}, {}};
  RunProbe(templateId, probe);
}

TEST(PlatformLevelTest, EachOperatingSystemGenerationHasItsLevel) {
  const struct {
    int major;
    int minor;
    int32_t level;
  } cases[] = {{3, 0, 0}, {4, 21, 1}, {5, 0, 2}, {5, 1, 2}, {5, 2, 3},
               {6, 5, 1}, {6, 6, 3},  {2, 9, 3}, {2, 1, 1}};
  // The last four rows take the fallback for other major versions, where the minor version alone
  // decides: 6.5 gives 1 and 6.6 gives 3, and likewise 2.1 gives 1 while 2.9 gives 3.
  for (const auto& c : cases) {
    EXPECT_EQ(PlatformLevelOf({c.major, c.minor, 0}), c.level) << c.major << "." << c.minor;
  }
}

TEST(ChineseLanguageTest, OnlySimplifiedAndTraditionalChineseCount) {
  EXPECT_TRUE(IsChineseLanguage(2052));
  EXPECT_TRUE(IsChineseLanguage(1028));
  EXPECT_FALSE(IsChineseLanguage(1033));
  EXPECT_FALSE(IsChineseLanguage(3076));  // Chinese of Hong Kong keeps the Western faces
}

TEST(DialogScaleTest, TheVerticalFactorIsThreeQuartersOnlyOnA320PixelWideScreen) {
  // The rectangle is left, top, right, bottom, so the width to scale from is 177. Its height plays
  // no part in either expected factor.
  const Rect dialog{0, 20, 177, 179};
  const struct {
    int width;
    double x;
    double y;
  } cases[] = {{176, 176.0 / 177, 176.0 / 177},
               {240, 240.0 / 177, 240.0 / 177},
               {320, 320.0 / 177, 0.75 * 320.0 / 177}};
  for (const auto& c : cases) {
    const DialogScale scale = ComputeDialogScale(dialog, {0, 20, c.width, 200}, c.width);
    EXPECT_DOUBLE_EQ(scale.x, c.x) << c.width;
    EXPECT_DOUBLE_EQ(scale.y, c.y) << c.width;
  }
  // Left and right are both 10, a width of zero; the factors come out as 0 instead of a division
  // by zero.
  const DialogScale none = ComputeDialogScale({10, 0, 10, 50}, {0, 20, 240, 300}, 240);
  EXPECT_EQ(none.x, 0);
  EXPECT_EQ(none.y, 0);
}

// The products 10.04 and 10.05 are each reached twice, once through the factor and once through
// the value, so the threshold is tied to the product and not to either operand. An exact product
// such as 7 stays as it is.
TEST(DialogScaleTest, AFractionOfFiveHundredthsOrMoreTakesTheNextPixel) {
  EXPECT_EQ(ScaleDialogValue(1, 10.04), 10);
  EXPECT_EQ(ScaleDialogValue(1, 10.05), 11);
  EXPECT_EQ(ScaleDialogValue(1004, 0.01), 10);
  EXPECT_EQ(ScaleDialogValue(1005, 0.01), 11);
  EXPECT_EQ(ScaleDialogValue(7, 1.0), 7);
}

struct ScreenCase {
  int width;
  int height;
  Rect caption;  // the group editor's caption box on the screen once scaled
};

class SetupDialogScreenTest : public SettingsTest,
                              public ::testing::WithParamInterface<ScreenCase> {
 protected:
  // The screen size has to reach the base class on construction; GetParam can already be used at
  // that point.
  SetupDialogScreenTest()
      : SettingsTest(platform::device::StockConfig(GetParam().width, GetParam().height)) {}
};

TEST_P(SetupDialogScreenTest, ControlsAreScaledFromTheTemplateToTheWorkArea) {
  Rect dialogRect;
  Rect caption;
  InsideDialog(IDD_GROUP_EDITOR, [&](Window* dialog) {
    SetupDialog(PluginModule(), dialog, IDR_GROUP_EDITOR_BAR, kSetupList);
    dialogRect = windows::GetWindowRect(dialog);
    caption = windows::GetWindowRect(windows::GetDlgItem(dialog, IDC_GROUP_CAPTION));
  });
  EXPECT_EQ(dialogRect, windows::GetWorkArea());
  // Position and size are scaled separately, not the right and bottom edges. At 240 pixels the
  // factor is 240/177, about 1.356: left 6 becomes 8.14 and so 9, width 165 becomes 223.7 and so
  // 224, giving a right edge of 233. Top 18 becomes 24.4 and so 25, which is 45 below the 20-pixel
  // title bar.
  EXPECT_EQ(caption, GetParam().caption);
}

// The box is 4, 12, 110, 10 dialog units: 6, 18, 165, 15 pixels before scaling, under a title bar
// of 20 pixels.
INSTANTIATE_TEST_SUITE_P(Screens, SetupDialogScreenTest,
                         ::testing::Values(ScreenCase{176, 220, {6, 38, 171, 53}},
                                           ScreenCase{240, 320, {9, 45, 233, 66}},
                                           ScreenCase{320, 240, {11, 45, 310, 66}}));

class DialogFrameworkTest : public SettingsTest {};

TEST_F(DialogFrameworkTest, WithoutTheScaleOptionControlsKeepTheTemplatesLayout) {
  Rect caption;
  InsideDialog(IDD_GROUP_EDITOR, [&](Window* dialog) {
    SetupDialog(PluginModule(), dialog, 0, kSetupFonts);
    caption = windows::GetWindowRect(windows::GetDlgItem(dialog, IDC_GROUP_CAPTION));
    // Follows from the menu-bar id of 0 passed above.
    EXPECT_EQ(windows::GetMenuBar(dialog), nullptr);
  });
  EXPECT_EQ(caption, (Rect{6, 38, 171, 53}));
}

TEST_F(DialogFrameworkTest, LabelsAreBoldWithTheBoldOptionExceptThePlainLabels) {
  const auto fontOf = [](Window* control) {
    return reinterpret_cast<const platform::graphics::Font*>(
        windows::SendMessage(control, windows::WM_GETFONT, 0, 0));
  };
  for (const uint32_t options : {kSetupEditor, kSetupPlain}) {
    InsideDialog(IDD_DEFAULT_SETTINGS, [&](Window* dialog) {
      SetupDialog(PluginModule(), dialog, IDR_OK_CANCEL, options);
      const bool bold = options & kSetupBoldLabels;
      for (Window* control : windows::GetChildren(dialog)) {
        const bool label = windows::GetClassName(control) == u"Static";
        const bool plain = windows::GetDlgCtrlID(control) == kPlainLabelId;
        // Comparing addresses is enough, because GetUiFont returns the same static object for a
        // given weight on each call.
        const auto* expected = &GetUiFont(bold && label && !plain);
        EXPECT_EQ(fontOf(control), expected)
            << options << " " << platform::text::ToUtf8(windows::GetWindowText(control));
      }
    });
  }
  // Without kSetupFonts the set-up must leave the control's font alone, whatever it was before.
  InsideDialog(IDD_DEFAULT_SETTINGS, [&](Window* dialog) {
    const auto* before = fontOf(windows::GetDlgItem(dialog, IDC_DEFAULT_COLOUR));
    SetupDialog(PluginModule(), dialog, IDR_OK_CANCEL, kSetupScale);
    EXPECT_EQ(fontOf(windows::GetDlgItem(dialog, IDC_DEFAULT_COLOUR)), before);
  });
}

TEST_F(DialogFrameworkTest, TakingOverBackReportsItAsHotKeysOnPressAndRelease) {
  // The caption box has the focus: the taken-over Back is reported and deletes nothing by itself;
  // left alone, Back deletes in the box and cancels once the box is empty.
  Probe takenOver{[](Window* dialog) {
                    SetupDialog(PluginModule(), dialog, IDR_GROUP_EDITOR_BAR, kSetupEditor);
                  },
                  {},
                  {}};
  Drive("text:ab back soft1");
  EXPECT_EQ(RunProbe(IDD_GROUP_EDITOR, takenOver), IDM_OK);
  // The key code sits in the upper 16 bits of lParam and the modifiers in the lower ones. The
  // press has no modifier bits, while the release adds MOD_KEYUP.
  EXPECT_THAT(takenOver.seen,
              ElementsAre(std::pair{windows::WM_HOTKEY, intptr_t{windows::VK_TBACK} << 16},
                          std::pair{windows::WM_HOTKEY,
                                    intptr_t{windows::VK_TBACK} << 16 | windows::MOD_KEYUP}));
  Probe usual{
      [](Window* dialog) { SetupDialog(PluginModule(), dialog, IDR_GROUP_EDITOR_BAR, kSetupList); },
      {},
      {}};
  // The first two presses delete "b" and "a"; the third finds the box empty and cancels.
  Drive("text:ab back back back");
  EXPECT_EQ(RunProbe(IDD_GROUP_EDITOR, usual), IDM_CANCEL);
  EXPECT_THAT(usual.seen, IsEmpty());
}

TEST_F(DialogFrameworkTest, EditBoxesSelectTheirWholeTextWhenTheyGainTheFocus) {
  InsideDialog(IDD_SHORTCUT_EDITOR, [](Window* dialog) {
    SetupDialog(PluginModule(), dialog, IDR_OK_CANCEL, kSetupList);
    Window* edit = windows::GetDlgItem(dialog, IDC_FILE_TARGET);
    SetEditText(dialog, IDC_FILE_TARGET, u"calc");
    EXPECT_EQ(windows::SendMessage(edit, windows::EM_GETSEL, 0, 0), 0);
    windows::SetFocus(edit);
    // EM_GETSEL packs the start into the low word and the end into the high word, so 4 << 16 is a
    // selection from 0 to 4, all of "calc".
    EXPECT_EQ(windows::SendMessage(edit, windows::EM_GETSEL, 0, 0), 4 << 16);
  });
}

TEST_F(DialogFrameworkTest, SpinnersHoldTheStringsThenTheNumbersAndTheirSelection) {
  const struct {
    uint32_t firstString, lastString;
    int32_t firstNumber, lastNumber, select;
    std::vector<std::u16string> entries;
    int selection;
  } cases[] = {
      {IDS_SORT_DEFAULT,
       IDS_SORT_FREQUENCY,
       0,
       0,
       2,
       {u"Default", u"None", u"Last Used", u"Most Used"},
       2},
      {0, 0, 1, 8, -1, {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"}, -1},
      {IDS_ICONS_DEFAULT, IDS_ICONS_DEFAULT, 1, 3, 0, {u"Default", u"1", u"2", u"3"}, 0},
      // A range with a zero end adds nothing.
      {IDS_SORT_DEFAULT, 0, 0, 3, 0, {}, -1},
  };
  for (const auto& c : cases) {
    InsideDialog(IDD_GROUP_EDITOR, [&](Window* dialog) {
      Window* upDown = CreateSpinner(PluginModule(), dialog, IDC_GROUP_SORT, c.firstString,
                                     c.lastString, c.firstNumber, c.lastNumber, c.select);
      Window* list = windows::GetDlgItem(dialog, IDC_GROUP_SORT);
      EXPECT_EQ(windows::SendMessage(upDown, windows::UDM_GETBUDDY, 0, 0),
                reinterpret_cast<intptr_t>(list));
      const std::vector<Window*> children = windows::GetChildren(dialog);
      const auto at = std::find(children.begin(), children.end(), list);
      // Must be fatal: stepping past the end iterator on the next line would be undefined.
      ASSERT_NE(at, children.end());
      // The up-down control has to follow its list box directly in the dialog's child order, not
      // merely be bound to it.
      EXPECT_EQ(*std::next(at), upDown);
      const windows::WindowState shown = windows::DescribeWindows().front();
      EXPECT_EQ(Control(shown, IDC_GROUP_SORT).className, "spinner");
      EXPECT_EQ(Control(shown, IDC_GROUP_SORT).items, c.entries);
      // In the last case entry 0 is asked for, but the list is empty, so the index stays -1.
      EXPECT_EQ(GetSpinnerIndex(dialog, IDC_GROUP_SORT), c.selection);
    });
  }
}

TEST_F(DialogFrameworkTest, ControlRoutinesReadAndWriteTheControls) {
  InsideDialog(IDD_SHORTCUT_EDITOR, [](Window* dialog) {
    SetEditText(dialog, IDC_FILE_TARGET, u"\\Windows\\calc.exe");
    EXPECT_EQ(windows::SendDlgItemMessage(dialog, IDC_FILE_TARGET, windows::EM_GETINPUTMODE, 0, 0),
              3);
    EXPECT_EQ(GetEditText(dialog, IDC_FILE_TARGET, 260), u"\\Windows\\calc.exe");
    // The capacity counts the terminator, so 5 leaves room for four characters.
    EXPECT_EQ(GetEditText(dialog, IDC_FILE_TARGET, 5), u"\\Win");
    SetEditText(dialog, IDC_FILE_ARGS, std::u16string(300, u'a'));
    // Starts non-empty to show that the field is replaced and not appended to.
    std::u16string field = u"old";
    GetEditTextInto(dialog, IDC_FILE_ARGS, field);
    EXPECT_EQ(field, std::u16string(258, u'a'));

    SetTicked(dialog, IDC_SHORTCUT_CONFIRM, true);
    EXPECT_TRUE(IsTicked(dialog, IDC_SHORTCUT_CONFIRM));
    SetTicked(dialog, IDC_SHORTCUT_CONFIRM, false);
    EXPECT_FALSE(IsTicked(dialog, IDC_SHORTCUT_CONFIRM));

    CreateSpinner(PluginModule(), dialog, IDC_SHORTCUT_TYPE, IDS_KIND_NONE, IDS_KIND_COMMAND, 1);
    // A negative index is ignored, so the entry chosen at creation, 1, remains selected.
    SetSpinnerIndex(dialog, IDC_SHORTCUT_TYPE, -1);
    EXPECT_EQ(GetSpinnerIndex(dialog, IDC_SHORTCUT_TYPE), 1);
    SetSpinnerIndex(dialog, IDC_SHORTCUT_TYPE, 3);
    EXPECT_EQ(GetSpinnerIndex(dialog, IDC_SHORTCUT_TYPE), 3);

    ShowControl(dialog, IDC_FILE_BROWSE, false);
    EnableControl(dialog, IDC_FILE_ARGS, false);
    EXPECT_FALSE(windows::IsWindowVisible(windows::GetDlgItem(dialog, IDC_FILE_BROWSE)));
    EXPECT_FALSE(windows::IsWindowEnabled(windows::GetDlgItem(dialog, IDC_FILE_ARGS)));
  });
}

TEST_F(DialogFrameworkTest, AResourceMessageHasAnEmptyCaptionAndGivesTheButtonPressed) {
  Drive("soft1");
  EXPECT_EQ(
      ShowResourceMessage(PluginModule(), nullptr, 0, IDS_CONFIRM_DELETE_GROUP, kMessageQuestion),
      windows::IDYES);
  // Read after the call has returned, so this is the device's record of the box that was shown.
  EXPECT_EQ(Front(0).kind, "messagebox");
  EXPECT_EQ(Front(0).text, u"Are you sure you want to delete this group?");
  EXPECT_EQ(Front(0).title, u"Message");  // the device's stand-in for an empty caption
  EXPECT_THAT(Front(0).softkeys, ElementsAre(u"Yes", u"No"));

  Drive("soft2");
  EXPECT_EQ(
      ShowResourceMessage(PluginModule(), nullptr, 0, IDS_CONFIRM_DELETE_GROUP, kMessageQuestion),
      windows::IDNO);
  Drive("action");
  EXPECT_EQ(ShowResourceMessage(PluginModule(), nullptr, 0, IDS_INVALID_DATA, kMessageInfo),
            windows::IDOK);
  EXPECT_THAT(Front(0).softkeys, ElementsAre(u"OK"));
}

TEST_F(DialogFrameworkTest, ReportListsWantEveryKeyAndShowASelectedRowWhole) {
  InsideDialog(IDD_SETTINGS, [](Window* dialog) {
    SetupDialog(PluginModule(), dialog, IDR_SETTINGS_BAR, kSetupList);
    Window* list = windows::GetDlgItem(dialog, IDC_GROUP_LIST);
    FitListToDialog(dialog, list);
    InstallListKeyFilter(list);
    EXPECT_EQ(windows::SendMessage(list, windows::WM_GETDLGCODE, 0, 0), windows::DLGC_WANTALLKEYS);

    RefreshReportList(list, 0);
    // Selecting -1 in an empty list must be harmless and leave no focused row.
    SelectRow(list, -1);
    EXPECT_EQ(GetFocusedRow(list), -1);
    RefreshReportList(list, 40);
    // Filling the list puts the focus on the first row, although no row had it before.
    EXPECT_EQ(GetFocusedRow(list), 0);
    const auto perPage = windows::SendMessage(list, windows::LVM_GETCOUNTPERPAGE, 0, 0);
    SelectRow(list, 30);
    EXPECT_EQ(GetFocusedRow(list), 30);
    EXPECT_EQ(windows::SendMessage(list, windows::LVM_GETNEXTITEM, -1, windows::LVNI_SELECTED), 30);
    // The list scrolls just far enough to make row 30 the last fully visible one. With ten rows to
    // a page, the top row would be 21.
    EXPECT_EQ(windows::SendMessage(list, windows::LVM_GETTOPINDEX, 0, 0), 30 - perPage + 1);
  });
}

}  // namespace
}  // namespace ts
