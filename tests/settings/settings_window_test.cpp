/*
 * Drives the settings window with scripted keys and checks three things: what the screen showed,
 * what the call returned, and what reached the group set and its configuration file. A test loads
 * a set, queues its key words with Drive, then calls ShowSettingsWindow, which consumes them while
 * it runs; Drive must therefore come first. Front(n) and ListOf(n) show the screen after n words,
 * so adding or removing a word shifts the later indexes. The window edits a working copy, and the
 * set takes it over only when OK is accepted. If the words run out while the window is open, it is
 * cancelled and the call returns false.
 */
#include "settings/settings_window.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/host/device.h"
#include "platform/host/shell.h"
#include "platform/host/windows.h"
#include "platform/shell.h"
#include "settings/resource.h"
#include "settings_device.h"

namespace ts {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Item = std::pair<std::u16string, bool>;
using platform::text::ToUtf8;

// The first group already holds an option shortcut and names no ordering, so its row reads
// "Default". The second covers the other values of both columns: "recent" is shown as "MRU List"
// and "frequency" as "Most Used".
constexpr std::string_view kTwoGroups =
    "<tabset><tab caption='Main' kind='shortcut'><shortcut target='\\Windows\\calc.exe'/>"
    "<shortcut cmd='cmd' target='option'/></tab>"
    "<tab caption='Recent' kind='recent' sort='frequency'/></tabset>";

// Builds groups captioned G0, G1 and so on. The tabs name no kind and still count as shortcut
// groups, since nine of them pass the check on OK. listMode adds the mode that brings in the limit
// on the group count.
std::string GroupsXml(int count, bool listMode) {
  std::string xml = listMode ? "<tabset mode='multiline'>" : "<tabset>";
  for (int i = 0; i < count; ++i) xml += "<tab caption='G" + std::to_string(i) + "'/>";
  return xml + "</tabset>";
}

std::vector<std::u16string> Captions(const CTabSet& set) {
  std::vector<std::u16string> captions;
  for (const CTab* group : set.groups) captions.push_back(group->caption);
  return captions;
}

class SettingsWindowTest : public SettingsTest {
 protected:
  const windows::ControlState& ListOf(size_t word) const {
    return Control(Front(word), IDC_GROUP_LIST);
  }
};

// With no key words there is one wait, so the opening screen is kept as Front(0), and the end of
// the input then cancels the window. The first column counts from 1 while the selection counts
// from 0.
TEST_F(SettingsWindowTest, TheListShowsEachGroupsNumberCaptionTypeAndOrdering) {
  CTabSet& set = LoadSet(kTwoGroups);
  Drive("");
  EXPECT_FALSE(ShowSettingsWindow(set));
  EXPECT_EQ(Front(0).title, u"Tamsel Shortcut");
  EXPECT_THAT(Front(0).softkeys, ElementsAre(u"Action", u"Menu"));
  EXPECT_EQ(Front(0).rect, windows::GetWorkArea());
  const std::vector<std::vector<std::u16string>> rows = {
      {u"1", u"Main", u"Shortcut", u"Default"}, {u"2", u"Recent", u"MRU List", u"Most Used"}};
  EXPECT_EQ(ListOf(0).rows, rows);
  EXPECT_EQ(ListOf(0).selection, 0);
  EXPECT_TRUE(ListOf(0).focused);
}

TEST_F(SettingsWindowTest, ANewGroupIsAppendedAndSelectedWhenItsEditorIsAccepted) {
  CTabSet& set = LoadSet(kTwoGroups);
  // Action, New opens the editor at Front(2); the caption and the editor's OK lead back to the
  // list at Front(4), where selection 2 is the row numbered "3". The last two words are Menu, OK.
  Drive("soft1 1 text:Games soft1 soft2 1");
  EXPECT_TRUE(ShowSettingsWindow(set));
  EXPECT_EQ(Front(2).title, u"New Group");
  EXPECT_EQ(Control(Front(2), IDC_GROUP_CAPTION).text, u"");
  EXPECT_EQ(ListOf(4).selection, 2);
  EXPECT_THAT(FirstColumn(ListOf(4)), ElementsAre(u"1", u"2", u"3"));
  EXPECT_THAT(Captions(set), ElementsAre(u"Main", u"Recent", u"Games"));
  // The kind was never touched in the editor, so a new group starts as a shortcut group.
  EXPECT_EQ(set.groups.Get(2)->kind, kTabShortcut);
  // The accepted copy puts the first group in front again.
  EXPECT_EQ(set.currentGroup, 0);
}

TEST_F(SettingsWindowTest, ANewGroupWhoseEditorIsCancelledIsNotAdded) {
  CTabSet& set = LoadSet(kTwoGroups);
  // In the group editor soft2 opens a menu, and 2 is its Cancel, so the list is back at Front(5).
  // The settings window itself is then accepted, which shows that a cancelled editor leaves
  // nothing behind in the working copy.
  Drive("soft1 1 text:Games soft2 2 soft2 1");
  EXPECT_TRUE(ShowSettingsWindow(set));
  EXPECT_EQ(ListOf(5).rows.size(), 2u);
  EXPECT_THAT(Captions(set), ElementsAre(u"Main", u"Recent"));
}

// Having a group is not enough: the second case has one, but of the recent kind, and gets the same
// refusal as a set without groups. The final action dismisses the message, so Last() shows what
// lies behind it, and the call returns false because the input ends there.
TEST_F(SettingsWindowTest, AcceptingNeedsAShortcutGroup) {
  const std::pair<std::u16string_view, std::string_view> cases[] = {
      {u"Empty", "<tabset/>"}, {u"Recent", "<tabset><tab caption='R' kind='recent'/></tabset>"}};
  for (const auto& [name, xml] : cases) {
    CTabSet& set = LoadSet(xml, name);
    const std::string before = Serialise(set);
    Drive("soft2 1 action");
    EXPECT_FALSE(ShowSettingsWindow(set)) << xml;
    EXPECT_THAT(Messages(), ElementsAre(u"You must add at least one shortcut group!")) << xml;
    EXPECT_EQ(Last().title, u"Tamsel Shortcut") << "the window stays open";
    EXPECT_EQ(Serialise(set), before);
  }
}

// The limit is tested on both sides: nine groups pass in list mode and ten do not, while ten pass
// as tabs. The trailing action is there for the refused case, where it dismisses the message; an
// accepted window has already closed at the word before it.
TEST_F(SettingsWindowTest, AListOfGroupsTakesAtMostNineWhileTabsTakeAny) {
  const struct {
    std::u16string_view name;
    int groups;
    bool listMode;
    bool accepted;
  } cases[] = {{u"NineListed", 9, true, true},
               {u"TenListed", 10, true, false},
               {u"TenTabs", 10, false, true}};
  for (const auto& c : cases) {
    CTabSet& set = LoadSet(GroupsXml(c.groups, c.listMode), c.name);
    Drive("soft2 1 action");
    EXPECT_EQ(ShowSettingsWindow(set), c.accepted) << c.groups << " " << c.listMode;
    if (c.accepted) {
      EXPECT_THAT(Messages(), IsEmpty());
    } else {
      EXPECT_THAT(Messages(), ElementsAre(u"Group count must less then 10!"));
    }
  }
}

// A name that could not be a file name loads nothing; accepting its window says so instead of
// pretending to save, for ".." as for every other such name.
TEST_F(SettingsWindowTest, ASetWhoseNameCannotBeAFileNameIsNotSaved) {
  // The new group is needed to get as far as the name check: the set starts without groups, and OK
  // would otherwise complain about the missing shortcut group. The window's list then has one row
  // while the set still has none.
  for (std::u16string_view name : {u"a..b", u"..", u"sub\\evil", u"ev*l"}) {
    CTabSet& set = *GetTabSet(name);
    Drive("soft1 1 text:G soft1 soft2 1 action");  // a new group, then Menu, OK
    EXPECT_FALSE(ShowSettingsWindow(set)) << ToUtf8(name);
    EXPECT_THAT(Messages(),
                ElementsAre(u"The settings were not saved: the group set's name cannot be a "
                            u"file name."))
        << ToUtf8(name);
    EXPECT_EQ(Control(Last(), IDC_GROUP_LIST).rows.size(), 1u) << "the window keeps the group";
    EXPECT_EQ(set.groups.Count(), 0) << ToUtf8(name);
  }
  // After all four names the library's folder must still yield no entry, so a refused save leaves
  // no file under a shortened or altered name either.
  platform::files::FindData found;
  EXPECT_FALSE(platform::files::Finder::First(u"\\Program Files\\Tamsel\\*", found));
}

TEST_F(SettingsWindowTest, DeleteAsksFirstAndRemovesTheFocusedGroup) {
  CTabSet& set = LoadSet(kTwoGroups);
  // The focus goes to the second row, Recent. The first Delete is answered with soft2, No, giving
  // two rows at Front(4); the second with soft1, Yes, giving one row at Front(7). Messages() lists
  // the same question twice because the list was in front between the two boxes.
  Drive("down soft1 3 soft2 soft1 3 soft1 soft2 1");
  EXPECT_TRUE(ShowSettingsWindow(set));
  EXPECT_THAT(Messages(), ElementsAre(u"Are you sure you want to delete this group?",
                                      u"Are you sure you want to delete this group?"));
  EXPECT_EQ(ListOf(4).rows.size(), 2u) << "No keeps the group";
  EXPECT_EQ(ListOf(7).rows.size(), 1u);
  EXPECT_EQ(ListOf(7).selection, 0) << "the first row takes the focus";
  EXPECT_THAT(Captions(set), ElementsAre(u"Main"));
}

TEST_F(SettingsWindowTest, LeftAndRightMoveTheFocusedGroupLikeTheMenuCommands) {
  CTabSet& set = LoadSet(GroupsXml(3, false));
  // The focus travels with the group. Left does nothing on row 0; two rights carry G0 down, giving
  // G1, G0, G2 and then G1, G2, G0; the third right has no row to go to. Action, 4 is Move Up,
  // which puts G0 back in the middle, so the final order is G1, G0, G2.
  Drive("left right right right soft1 4 soft2 1");
  EXPECT_TRUE(ShowSettingsWindow(set));
  EXPECT_EQ(ListOf(1).selection, 0) << "the first row does not move up";
  EXPECT_EQ(ListOf(2).selection, 1);
  EXPECT_EQ(ListOf(3).selection, 2);
  EXPECT_EQ(ListOf(4).selection, 2) << "the last row does not move down";
  EXPECT_EQ(ListOf(6).selection, 1);
  EXPECT_THAT(Captions(set), ElementsAre(u"G1", u"G0", u"G2"));
}

// Opens the Action menu on the first row, then on the last, and closes it with back each time.
// With two rows, each of these positions has one direction left to move in. The words end with a
// menu open, so the window is cancelled and its result is of no interest.
TEST_F(SettingsWindowTest, TheActionMenuGreysWhatNeedsAFocusedRowOrARowToMoveTo) {
  CTabSet& set = LoadSet(kTwoGroups);
  Drive("soft1 back down soft1 back soft2");
  ShowSettingsWindow(set);
  EXPECT_THAT(MenuItems(Front(1)),
              ElementsAre(Item{u"New", true}, Item{u"Edit", true}, Item{u"Delete", true},
                          Item{u"Move Up", false}, Item{u"Move Down", true},
                          Item{u"Default Settings", true}, Item{u"Reset All Settings", true}));
  EXPECT_THAT(MenuItems(Front(4)),
              ElementsAre(Item{u"New", true}, Item{u"Edit", true}, Item{u"Delete", true},
                          Item{u"Move Up", true}, Item{u"Move Down", false},
                          Item{u"Default Settings", true}, Item{u"Reset All Settings", true}));
  EXPECT_THAT(MenuItems(Front(6)), ElementsAre(Item{u"OK", true}, Item{u"Cancel", true},
                                               Item{u"Help", true}, Item{u"About", true}));

  // Without rows nothing has the focus, so Edit, Delete and both moves are grey, while New and the
  // two settings commands stay usable.
  CTabSet& empty = LoadSet("<tabset/>", u"Empty");
  Drive("soft1");
  ShowSettingsWindow(empty);
  EXPECT_THAT(MenuItems(Front(1)),
              ElementsAre(Item{u"New", true}, Item{u"Edit", false}, Item{u"Delete", false},
                          Item{u"Move Up", false}, Item{u"Move Down", false},
                          Item{u"Default Settings", true}, Item{u"Reset All Settings", true}));
}

TEST_F(SettingsWindowTest, EnterEditsTheFocusedGroupAndDigitsDoNothing) {
  CTabSet& set = LoadSet(kTwoGroups);
  // The first three keys must leave the list as it was, which Front(3) shows. Action then opens
  // the editor on row 0, seen at Front(4). Titles() ends with "Menu" because the last wait comes
  // before the word that picks OK and closes the window.
  Drive("5 star hash action text:Tools soft1 soft2 1");
  EXPECT_TRUE(ShowSettingsWindow(set));
  EXPECT_THAT(Titles(),
              ElementsAre(u"Tamsel Shortcut", u"Edit Group", u"Tamsel Shortcut", u"Menu"));
  EXPECT_EQ(ListOf(3).selection, 0);
  EXPECT_EQ(Control(Front(4), IDC_GROUP_CAPTION).text, u"Main");
  // The caption was selected whole when its box gained the focus, so typing replaced it.
  EXPECT_THAT(Captions(set), ElementsAre(u"Tools", u"Recent"));
}

TEST_F(SettingsWindowTest, CancelDropsEveryChangeOfEveryLevel) {
  CTabSet& set = LoadSet(kTwoGroups);
  const std::string before = Serialise(set);
  const std::string file = DeviceFileText(ConfigFile(u"Test"));
  // A new group, an edited caption, a deleted group and new default settings, then Cancel.
  Drive(
      "soft1 1 text:Games soft1 up up action text:X soft1 down soft1 3 soft1 "
      "soft1 6 right soft1 soft2 2");
  // At Front(17) the working copy holds all the edits: the added Games was selected, two ups led
  // to row 0, which became X, and Recent on row 1 was deleted. Checking this first proves that
  // there was something for Cancel to drop.
  EXPECT_FALSE(ShowSettingsWindow(set));
  ASSERT_EQ(ListOf(17).rows.size(), 2u);
  EXPECT_EQ(ListOf(17).rows[0][1], u"X");
  EXPECT_EQ(ListOf(17).rows[1][1], u"Games");
  EXPECT_EQ(Serialise(set), before);
  EXPECT_EQ(DeviceFileText(ConfigFile(u"Test")), file);
}

TEST_F(SettingsWindowTest, ResetStartsTheWorkingCopyFromTheDefaultsAndLeavesTheFileAlone) {
  // The defaults hold a group without an option shortcut, so one found in the file at the end must
  // have been added when the window was accepted.
  WriteConfig(u"default", "<tabset><tab caption='Stock'/></tabset>");
  CTabSet& set = LoadSet(kTwoGroups);
  const std::string file = DeviceFileText(ConfigFile(u"Test"));
  const std::string before = Serialise(set);

  // The first Reset is answered No and leaves two rows at Front(3); the second is answered Yes and
  // shows the one default group at Front(6). Menu, 2 then cancels the window.
  Drive("soft1 7 soft2 soft1 7 soft1 soft2 2");
  EXPECT_FALSE(ShowSettingsWindow(set));
  EXPECT_THAT(Messages(), ElementsAre(u"Are you sure to restore all option to default?",
                                      u"Are you sure to restore all option to default?"));
  EXPECT_EQ(ListOf(3).rows.size(), 2u) << "No resets nothing";
  EXPECT_THAT(FirstColumn(ListOf(6)), ElementsAre(u"1"));
  EXPECT_EQ(ListOf(6).rows[0][1], u"Stock");
  // Cancelled: neither the set nor its file changed.
  EXPECT_EQ(Serialise(set), before);
  EXPECT_EQ(DeviceFileText(ConfigFile(u"Test")), file);

  // The same Reset again, this time accepted. The set must take over the default groups but keep
  // its own name, because the name decides which file is written: Test, not default.
  Drive("soft1 7 soft1 soft2 1");
  EXPECT_TRUE(ShowSettingsWindow(set));
  EXPECT_THAT(Captions(set), ElementsAre(u"Stock"));
  EXPECT_EQ(set.name, u"Test");
  // Accepted: the file holds what the set holds now, its option shortcut made sure of.
  EXPECT_EQ(DeviceFileText(ConfigFile(u"Test")), Serialise(set));
  EXPECT_THAT(DeviceFileText(ConfigFile(u"Test")), ::testing::HasSubstr("target=\"option\""));
}

TEST_F(SettingsWindowTest, OpeningASecondTimeOnlyBringsTheOpenWindowForward) {
  CTabSet& set = LoadSet(kTwoGroups);
  bool second = true;
  size_t dialogs = 0;
  bool asked = false;
  // Calls the function again from inside the first window's wait. The flag is set before the
  // nested call, so that a wait within that call would return here at once instead of recursing.
  // The lambda refers to locals of the test, so it may run only while the body does; the fixture's
  // destructor clears the idle hook that calls it.
  AtIdle([&] {
    if (asked) return;
    asked = true;
    second = ShowSettingsWindow(set);
    for (const windows::WindowState& window : windows::DescribeWindows()) {
      if (window.kind == "dialog") ++dialogs;
    }
  });
  Drive("soft2 1");
  // The outer window must still take its keys after the nested call and be accepted normally.
  EXPECT_TRUE(ShowSettingsWindow(set));
  EXPECT_FALSE(second);
  EXPECT_EQ(dialogs, 1u);
}

TEST_F(SettingsWindowTest, HelpOpensTheHelpFileAndAboutShowsTheAboutBox) {
  device_.WriteFile(u"\\Program Files\\Tamsel\\TamselShortcut.htm", "<html></html>");
  WriteProgram(u"\\Windows\\iexplore.exe");
  CTabSet& set = LoadSet(kTwoGroups);
  Drive("soft2 3 soft2 4 action");
  ShowSettingsWindow(set);
  const std::vector<platform::shell::Launch> launched = platform::shell::Launched();
  ASSERT_EQ(launched.size(), 1u);
  // The page is expected among the arguments of the launch, so it is handed to a program rather
  // than started itself. Both the page and iexplore.exe are put on the device before the window
  // opens.
  EXPECT_NE(launched[0].args.find(u"TamselShortcut.htm"), std::u16string::npos);
  EXPECT_EQ(Front(4).title, u"About Tamsel Shortcut");
  EXPECT_EQ(Front(5).title, u"Tamsel Shortcut");
}

struct ColumnCase {
  int width;
  int height;
  std::vector<int> widths;
};

// The screen size has to be settled before the base constructor runs. GetParam() is static in
// GoogleTest, so it can be read in the initializer list, before the parameter base is constructed.
class GroupColumnTest : public SettingsTest, public ::testing::WithParamInterface<ColumnCase> {
 protected:
  GroupColumnTest()
      : SettingsTest(platform::device::StockConfig(GetParam().width, GetParam().height)) {}
};

TEST_P(GroupColumnTest, ColumnWidthsFollowTheScreen) {
  CTabSet& set = LoadSet(kTwoGroups);
  std::vector<int> widths;
  // The widths are read from the live list, so this has to happen while the window waits.
  // Drive("") gives a single wait and so four values; with key words, four more would be added at
  // each further wait and the comparison would fail.
  AtIdle([&] {
    windows::Window* list = windows::GetDlgItem(windows::GetForegroundWindow(), IDC_GROUP_LIST);
    for (int column = 0; column < 4; ++column) {
      widths.push_back(
          static_cast<int>(windows::SendMessage(list, windows::LVM_GETCOLUMNWIDTH, column, 0)));
    }
  });
  Drive("");
  ShowSettingsWindow(set);
  EXPECT_EQ(widths, GetParam().widths);
}

// The widths add up to 176, 240 and 319, so in none of the three cases are the columns together
// wider than the screen.
INSTANTIATE_TEST_SUITE_P(Screens, GroupColumnTest,
                         ::testing::Values(ColumnCase{176, 220, {18, 56, 52, 50}},
                                           ColumnCase{240, 320, {24, 76, 72, 68}},
                                           ColumnCase{320, 240, {30, 105, 94, 90}}));

}  // namespace
}  // namespace ts
