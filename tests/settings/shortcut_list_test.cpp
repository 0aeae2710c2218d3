/*
 * Checks the shortcut list editor by playing scripted keys into it and inspecting the windows
 * recorded along the way. Each test builds a group from markup, calls Drive with the keys, and
 * only then calls EditGroupShortcuts, whose result tells whether the list was accepted. Front(n)
 * is the front window as it stood before word n, counted from 0, so an index in an expectation
 * must be recounted whenever a script changes. What the dialog showed is read through ListAt, what
 * reached the model through Targets.
 */
#include "settings/shortcut_list.h"

#include <gtest/gtest.h>

#include "platform/host/windows.h"
#include "settings/resource.h"
#include "settings_device.h"

namespace ts {
namespace {

using ::testing::ElementsAre;
using Item = std::pair<std::u16string, bool>;
using Rows = std::vector<std::vector<std::u16string>>;

class ShortcutListTest : public SettingsTest {
 protected:
  ShortcutListTest() {
    // Only these two programs are put on the device here; the gone.exe that one test names is not
    // among them.
    WriteProgram(u"\\Windows\\calc.exe");
    WriteProgram(u"\\Windows\\notes.exe");
  }

  // The first group of a set whose second group keeps the "option" shortcut.
  CTab& Group(std::string_view shortcuts) {
    // The argument is pasted as markup inside the Main tab, so it must be whole shortcut elements;
    // Get(0) then picks that tab.
    return *LoadSet("<tabset><tab caption='Main'>" + std::string(shortcuts) +
                    "</tab><tab caption='Tools'><shortcut cmd='cmd' target='option'/></tab>"
                    "</tabset>")
                .groups.Get(0);
  }
  const windows::ControlState& ListAt(size_t word) const {
    return Control(Front(word), IDC_SHORTCUT_LIST);
  }
  // Gives the targets in the group's own order, so one comparison covers additions, deletions and
  // moves.
  static std::vector<std::u16string> Targets(const CTab& group) {
    std::vector<std::u16string> targets;
    for (const CShortcutInfo* record : group.shortcuts) targets.push_back(record->target);
    return targets;
  }
};

TEST_F(ShortcutListTest, RowsShowTheTypeAndTheNameOfWhatEachShortcutStarts) {
  CTab& group = Group(
      "<shortcut target='\\Windows\\calc.exe'/><shortcut cmd='dir' target='\\My Documents'/>"
      "<shortcut cmd='cmd' target='option'/><shortcut cmd='cmd' target='nothing'/>"
      "<shortcut target='\\Windows\\gone.exe'/>");
  // The kind is overwritten after loading to get a row of type None; its name column stays empty
  // although the markup gave a target.
  group.shortcuts.Get(4)->kind = kShortcutNone;
  // An empty script still records the opening window as Front(0), and the dialog ends unaccepted.
  Drive("");
  EXPECT_FALSE(EditGroupShortcuts(nullptr, group));
  EXPECT_EQ(Front(0).title, u"Shortcuts");
  EXPECT_THAT(Front(0).softkeys, ElementsAre(u"OK", u"Menu"));
  EXPECT_EQ(ListAt(0).rows, (Rows{{u"1", u"File", u"calc.exe"},
                                  {u"2", u"Folder", u"My Documents"},
                                  {u"3", u"Command", u"Plugin Option"},
                                  {u"4", u"Command", u""},
                                  {u"5", u"None", u""}}));
  EXPECT_EQ(ListAt(0).selection, 0);
}

TEST_F(ShortcutListTest, AnAddedShortcutIsAppendedAndSelectedOnlyWhenItsEditorIsAccepted) {
  CTab& group = Group("<shortcut target='\\Windows\\calc.exe'/>");
  // Words 0 and 1 open the menu and choose Add, and word 2 cancels that editor. Words 3 to 8 add
  // again, type a path and accept, and word 9 accepts the list.
  Drive("soft2 1 soft2 soft2 1 down down text:\\Windows\\notes.exe soft1 soft1");
  EXPECT_TRUE(EditGroupShortcuts(nullptr, group));
  EXPECT_EQ(Front(2).title, u"New Shortcut");
  EXPECT_EQ(ListAt(3).rows.size(), 1u) << "a cancelled editor adds nothing";
  EXPECT_EQ(ListAt(9).rows.size(), 2u);
  EXPECT_EQ(ListAt(9).selection, 1);
  EXPECT_EQ(ListAt(9).rows[1][2], u"notes.exe");
  EXPECT_THAT(Targets(group), ElementsAre(u"\\Windows\\calc.exe", u"\\Windows\\notes.exe"));
  EXPECT_EQ(group.shortcuts.Get(1)->kind, kShortcutFile);
}

TEST_F(ShortcutListTest, DeletingTheLastRowSelectsTheOneBeforeAndTheOnlyRowLeavesNone) {
  CTab& group = Group(
      "<shortcut target='\\Windows\\calc.exe'/>"
      "<shortcut target='\\Windows\\notes.exe'/>");
  // Deletes the selected last row, then the only one left, answering each question with soft1.
  // Word 7 opens the menu on the empty list, back closes it, and the last soft1 accepts.
  Drive("down soft2 3 soft1 soft2 3 soft1 soft2 back soft1");
  EXPECT_TRUE(EditGroupShortcuts(nullptr, group));
  EXPECT_THAT(Messages(), ElementsAre(u"Are you sure you want to delete this shortcut?",
                                      u"Are you sure you want to delete this shortcut?"));
  EXPECT_EQ(ListAt(4).rows, (Rows{{u"1", u"File", u"calc.exe"}}));
  EXPECT_EQ(ListAt(4).selection, 0);
  EXPECT_TRUE(ListAt(7).rows.empty());
  EXPECT_EQ(ListAt(7).selection, -1);
  // With no row selected, only Add and Cancel remain usable.
  EXPECT_THAT(MenuItems(Front(8)), ElementsAre(Item{u"Add", true}, Item{u"Edit", false},
                                               Item{u"Delete", false}, Item{u"Move Up", false},
                                               Item{u"Move Down", false}, Item{u"Cancel", true}));
  EXPECT_EQ(group.shortcuts.Count(), 0);
}

TEST_F(ShortcutListTest, LeftAndRightReorderAndEnterEdits) {
  CTab& group = Group(
      "<shortcut target='\\Windows\\calc.exe'/>"
      "<shortcut target='\\Windows\\notes.exe'/>");
  // Left on the first row changes nothing. The first right moves calc.exe to the second row and
  // the next has nowhere to go; action then edits it, soft2 cancels the editor, and menu entry 4
  // moves it back up.
  Drive("left right right action soft2 soft2 4 soft1");
  EXPECT_TRUE(EditGroupShortcuts(nullptr, group));
  EXPECT_EQ(ListAt(1).selection, 0);
  EXPECT_EQ(ListAt(3).selection, 1);
  EXPECT_EQ(Front(4).title, u"Edit Shortcut");
  EXPECT_EQ(Control(Front(4), IDC_FILE_TARGET).text, u"\\Windows\\calc.exe");
  // The selected row is the last of two, so it can move up but not down.
  EXPECT_THAT(MenuItems(Front(6)), ElementsAre(Item{u"Add", true}, Item{u"Edit", true},
                                               Item{u"Delete", true}, Item{u"Move Up", true},
                                               Item{u"Move Down", false}, Item{u"Cancel", true}));
  EXPECT_EQ(ListAt(7).selection, 0);
  EXPECT_THAT(Targets(group), ElementsAre(u"\\Windows\\calc.exe", u"\\Windows\\notes.exe"));
}

TEST_F(ShortcutListTest, CancelLeavesTheGroupAsItWas) {
  CTab& group = Group(
      "<shortcut target='\\Windows\\calc.exe'/>"
      "<shortcut target='\\Windows\\notes.exe'/>");
  // Reorders, deletes a row, then leaves through menu entry 6, which is Cancel.
  Drive("right soft2 3 soft1 soft2 6");
  EXPECT_FALSE(EditGroupShortcuts(nullptr, group));
  // The row is gone from the dialog's list while the group below still has both, in their first
  // order: edits reach the group only on acceptance.
  EXPECT_EQ(ListAt(4).rows.size(), 1u);
  EXPECT_THAT(Targets(group), ElementsAre(u"\\Windows\\calc.exe", u"\\Windows\\notes.exe"));
}

}  // namespace
}  // namespace ts
