/*
 * Plays scripted keys into modal dialogs and checks what each run returns, which commands arrive
 * and where the focus goes. The keys must be queued with Keys or StepThrough first, because
 * RunEditor and DialogBox return only once the dialog has ended. An EditorRun takes the settings
 * into a run and brings the edited values and recorded commands back. StepThrough also calls a
 * function at each wait for a key, which lets a test look at the live windows.
 */
#include <gtest/gtest.h>

#include "platform/window_controls.h"
#include "tests/platform/windows/window_editor_dialog.h"
#include "tests/platform/windows/window_fixture.h"

namespace wintest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Pair;
using windows::IDCANCEL;
using windows::IDOK;

class DialogBoxTest : public WindowTest {
 protected:
  EditorRun Editor() {
    EditorRun run;
    run.module = module_;
    return run;
  }

  // The id of the focused control each time the dialog waits for a key.
  std::vector<int> FocusTrace(EditorRun& run, std::string_view keys) {
    std::vector<int> trace;
    // One entry is made per wait, the one before the first key included, so three keys that leave
    // the dialog open give four entries.
    StepThrough(keys, [&trace] { trace.push_back(windows::GetDlgCtrlID(windows::GetFocus())); });
    RunEditor(run);
    return trace;
  }
};

TEST_F(DialogBoxTest, SoftKeysEndTheDialogWithTheirCommands) {
  for (const auto& [key, result] : {std::pair{"soft1", IDOK}, std::pair{"soft2", IDCANCEL}}) {
    EditorRun run = Editor();
    Keys(key);
    EXPECT_EQ(RunEditor(run), result) << key;
    EXPECT_THAT(run.commands, ElementsAre(Pair(result, 0)));
    EXPECT_FALSE(windows::IsWindow(run.dialog));
  }
  EXPECT_TRUE(windows::GetTopLevelWindows().empty());
}

TEST_F(DialogBoxTest, UpAndDownMoveTheFocusOverTheControlsThatTakeIt) {
  // Labels and the hidden edit box are passed over; the ends stop the focus.
  EditorRun run = Editor();
  // Eight keys give nine entries. The fourth down finds the focus on IDC_BROWSE already and the
  // fourth up finds it on IDC_CAPTION, so each id repeats there.
  EXPECT_THAT(FocusTrace(run, "down down down down up up up up"),
              ElementsAre(IDC_CAPTION, IDC_TYPE, IDC_CONFIRM, IDC_BROWSE, IDC_BROWSE, IDC_CONFIRM,
                          IDC_TYPE, IDC_CAPTION, IDC_CAPTION));
}

TEST_F(DialogBoxTest, ADisabledControlIsPassedOver) {
  EditorRun run = Editor();
  run.disableBrowse = true;
  EXPECT_THAT(FocusTrace(run, "down down down"),
              ElementsAre(IDC_CAPTION, IDC_TYPE, IDC_CONFIRM, IDC_CONFIRM));
}

TEST_F(DialogBoxTest, TypedTextAndDigitsGoToTheEditBoxAndBackDeletesOneCharacter) {
  EditorRun run = Editor();
  // The text goes Mai, Mai7, Mai, Ma, Main; star then adds one character that back removes, and
  // hash makes it Main#.
  Keys("text:Mai 7 back back text:in star back hash soft1");
  EXPECT_EQ(RunEditor(run), IDOK);
  EXPECT_EQ(run.caption, u"Main#");
}

// The limit binds typing only: a longer text that was set stays whole.
TEST_F(DialogBoxTest, AnEditBoxTakesNoMoreTypedCharactersThanItsLimit) {
  const struct {
    const char16_t* initial;
    const char* keys;
    const char16_t* caption;
  } cases[] = {{u"", "text:Mainly back text:xy soft1", u"Maix"},
               {u"Longer", "text:x soft1", u"Longer"}};
  // With the limit at 4, "Mainly" stops at "Main", back leaves "Mai", and of "xy" just the x still
  // fits. "Longer" is over the limit from the start, so its x is dropped.
  for (const auto& c : cases) {
    EditorRun run = Editor();
    run.initialCaption = c.initial;
    run.captionLimit = 4;
    Keys(c.keys);
    EXPECT_EQ(RunEditor(run), IDOK) << c.keys;
    EXPECT_EQ(run.caption, c.caption) << c.keys;
  }
}

TEST_F(DialogBoxTest, BackWithoutTakeOverDeletesInAnEditBoxAndElsewhereCancels) {
  EditorRun run = Editor();
  run.takeOverBack = false;
  Keys("text:ab back soft1");
  EXPECT_EQ(RunEditor(run), IDOK);
  EXPECT_EQ(run.caption, u"a");

  // One down moves the focus to the spinner, where there is no text to delete, so back ends the
  // dialog without a soft key.
  EditorRun other = Editor();
  other.takeOverBack = false;
  Keys("down back");
  EXPECT_EQ(RunEditor(other), IDCANCEL);
}

TEST_F(DialogBoxTest, TakenOverBackReachesTheDialogAsHotKeysOnPressAndRelease) {
  EditorRun run = Editor();
  Keys("down back soft2");
  EXPECT_EQ(RunEditor(run), IDCANCEL);
  // The spinner had the focus: the forwarded key deleted nothing and cancelled nothing.
  EXPECT_THAT(run.commands, ElementsAre(Pair(IDCANCEL, 0)));
}

TEST_F(DialogBoxTest, ActionTogglesTheCheckBoxAndTellsTheDialog) {
  EditorRun run = Editor();
  // Two downs reach the check box. Three toggles, an odd number, leave it opposite to its starting
  // state, and each press reports its own click.
  Keys("down down action action action soft1");
  EXPECT_EQ(RunEditor(run), IDOK);
  EXPECT_TRUE(run.confirm);
  EXPECT_THAT(run.commands, ElementsAre(Pair(IDC_CONFIRM, windows::BN_CLICKED),
                                        Pair(IDC_CONFIRM, windows::BN_CLICKED),
                                        Pair(IDC_CONFIRM, windows::BN_CLICKED), Pair(IDOK, 0)));
}

TEST_F(DialogBoxTest, ActionOnAPushButtonSendsItsCommand) {
  EditorRun run = Editor();
  Keys("down down down action soft2");
  EXPECT_EQ(RunEditor(run), IDCANCEL);
  EXPECT_THAT(run.commands, Contains(Pair(IDC_BROWSE, windows::BN_CLICKED)));
}

TEST_F(DialogBoxTest, SpinnerStepsWithLeftAndRightAndWrapsAtBothEnds) {
  struct Case {
    const char* keys;
    uint32_t upDownStyle;
    int type;
    size_t changes;
  };
  // The spinner has entries 0 to 2 and starts at 0. With wrapping, three rights go 1, 2, 0 and
  // count three changes; left, left, right go 2, 1, 2. Without it three rights go 1, 2 and stay,
  // which counts two.
  const Case cases[] = {
      {"down right right right soft1", TEST_UPDOWN_STYLE, 0, 3},
      {"down left soft1", TEST_UPDOWN_STYLE, 2, 1},
      {"down left left right soft1", TEST_UPDOWN_STYLE, 2, 3},
      // Without UDS_WRAP the ends hold, and nothing changes there.
      {"down right right right soft1", TEST_UPDOWN_STYLE & ~windows::UDS_WRAP, 2, 2},
      {"down left soft1", TEST_UPDOWN_STYLE & ~windows::UDS_WRAP, 0, 0},
      // Up and down are the dialog's: they move the focus, not the entry.
      {"down down up soft1", TEST_UPDOWN_STYLE, 0, 0},
  };
  for (const Case& c : cases) {
    EditorRun run = Editor();
    run.upDownStyle = c.upDownStyle;
    Keys(c.keys);
    EXPECT_EQ(RunEditor(run), IDOK) << c.keys;
    EXPECT_EQ(run.type, c.type) << c.keys;
    // The list also holds the closing IDOK, so only the selection changes are counted. The cast
    // gives both sides of the comparison the same signed type.
    EXPECT_EQ(std::count(run.commands.begin(), run.commands.end(),
                         std::pair{IDC_TYPE, int{windows::LBN_SELCHANGE}}),
              static_cast<std::ptrdiff_t>(c.changes))
        << c.keys;
  }
}

TEST_F(DialogBoxTest, NestedDialogsRunInTurnAndTheOuterOneResumes) {
  EditorRun inner = Editor();
  EditorRun outer = Editor();
  outer.nested = &inner;
  // Which dialog waited for each key: 'o' the outer one, 'i' the inner one over it.
  std::string waiting;
  StepThrough("down down down action text:x soft1 up up up text:y soft2", [&] {
    Window* front = windows::GetForegroundWindow();
    // The inner dialog must be in front and also owned by the outer one; any other window in front
    // adds '?' and spoils the string.
    const bool innerOverOuter = front == inner.dialog && windows::GetOwner(front) == outer.dialog;
    waiting += front == outer.dialog ? 'o' : innerOverOuter ? 'i' : '?';
  });
  EXPECT_EQ(RunEditor(outer), IDCANCEL);
  // Eleven keys make eleven waits: four up to the button press, two inside the inner dialog, five
  // after it returns.
  EXPECT_EQ(waiting, "ooooiiooooo");
  EXPECT_EQ(outer.nestedResult, IDOK);
  EXPECT_EQ(inner.caption, u"x");
  // The outer dialog kept its own focus on "..." meanwhile: three times up lead to its caption.
  EXPECT_EQ(outer.caption, u"y");
  EXPECT_THAT(
      outer.commands,
      ElementsAre(Pair(IDC_BROWSE, 0), Pair(IDC_CAPTION, windows::EN_CHANGE), Pair(IDCANCEL, 0)));
  EXPECT_THAT(inner.commands, ElementsAre(Pair(IDC_CAPTION, windows::EN_CHANGE), Pair(IDOK, 0)));
}

TEST_F(DialogBoxTest, ASubclassedEditBoxSeesItsMessagesFirst) {
  // Typing goes in at the caret (the start after the text was set) or replaces what the subclass
  // selected when the box gained the focus.
  for (const bool selectAll : {false, true}) {
    EditorRun run = Editor();
    run.initialCaption = u"Old";
    run.selectAllOnFocus = selectAll;
    Keys("text:N soft1");
    EXPECT_EQ(RunEditor(run), IDOK);
    EXPECT_EQ(run.caption, selectAll ? u"N" : u"NOld");
  }
}

TEST_F(DialogBoxTest, EndOfInputEndsEveryOpenDialogWithMinusOne) {
  EditorRun inner = Editor();
  EditorRun outer = Editor();
  outer.nested = &inner;
  // No soft key follows the x, so the input ends while the inner dialog waits; the outer one must
  // then stop too.
  Keys("down down down action text:x");
  EXPECT_EQ(RunEditor(outer), -1);
  EXPECT_EQ(outer.nestedResult, -1);
  EXPECT_TRUE(windows::GetTopLevelWindows().empty());
}

TEST_F(DialogBoxTest, AMissingTemplateRunsNothing) {
  // The first call names a dialog the module does not have, the second passes no module. Both give
  // the same -1 as running out of keys, so the value alone does not tell these cases apart.
  EXPECT_EQ(windows::DialogBox(module_, 999, nullptr, EditorProc, 0), -1);
  EXPECT_EQ(windows::DialogBox(nullptr, IDD_EDITOR, nullptr, EditorProc, 0), -1);
  EXPECT_TRUE(windows::GetTopLevelWindows().empty());
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

// Handles only WM_INITDIALOG and never calls EndDialog, so the run lasts until the keys are used
// up.
intptr_t TallProc(Window* dialog, uint32_t message, uintptr_t, intptr_t) {
  if (message == windows::WM_INITDIALOG) {
    windows::InitFullScreenDialog(dialog, 77);
    return 1;
  }
  return 0;
}

class DialogScrollTest : public WindowTest {};

TEST_F(DialogScrollTest, ADialogTallerThanTheScreenKeepsTheFocusedControlAndItsLabelInView) {
  const platform::graphics::Rect work = windows::GetWorkArea();
  std::vector<std::string> problems;
  std::vector<int> focused;
  StepThrough("down down down up up up", [&] {
    Window* focus = windows::GetFocus();
    Window* dialog = windows::GetForegroundWindow();
    focused.push_back(windows::GetDlgCtrlID(focus));
    const auto rect = windows::GetWindowRect(focus);
    if (rect.top < work.top || rect.bottom > work.bottom) problems.push_back("control out of view");
    // The label right above the control shows too.
    const auto children = windows::GetChildren(dialog);
    const auto at = std::find(children.begin(), children.end(), focus);
    // The child listed just before the focused one is taken as its label, so the template must
    // keep that order. The first child has none, and std::prev on it would be undefined. Checking
    // the top edge suffices for something that lies above the control.
    if (at != children.begin() && windows::GetWindowRect(*std::prev(at)).top < work.top) {
      problems.push_back("label out of view");
    }
  });
  windows::DialogBox(module_, IDD_TALL, nullptr, TallProc, 0);
  EXPECT_THAT(focused, ElementsAre(IDC_FIELD1, IDC_FIELD2, IDC_FIELD3, IDC_FIELD4, IDC_FIELD3,
                                   IDC_FIELD2, IDC_FIELD1));
  EXPECT_THAT(problems, ::testing::IsEmpty());
}

}  // namespace
}  // namespace wintest
