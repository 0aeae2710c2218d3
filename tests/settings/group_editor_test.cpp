/*
 * Drives the group editor with scripted keys on a group loaded from a small configuration, then
 * checks the recorded screens and the group's fields. Screen n shows the state just before word n,
 * so an index in a check counts words of the script. EditGroup works through controls and stores
 * into the group only when OK is accepted; a refused caption keeps the editor open, and cancelling
 * returns false. Shortcuts are edited in a nested list opened from the menu, and their changes
 * wait for the editor's own OK.
 */
#include "settings/group_editor.h"

#include <gtest/gtest.h>

#include "platform/host/windows.h"
#include "settings/resource.h"
#include "settings_device.h"

namespace ts {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Item = std::pair<std::u16string, bool>;

// Sort, names and icons are all given values other than "Default", so each spinner has something
// definite to show.
constexpr std::string_view kConfig =
    "<tabset><tab caption='Main' sort='frequency' appname='right' showicons='4'>"
    "<shortcut target='\\Windows\\calc.exe'/><shortcut cmd='cmd' target='option'/></tab>"
    "</tabset>";

class GroupEditorTest : public SettingsTest {
 protected:
  GroupEditorTest() : group_(*LoadSet(kConfig).groups.Get(0)) {}

  const windows::ControlState& At(size_t word, int id) const { return Control(Front(word), id); }

  // Refers to the group inside the loaded set, not to a copy, so a change made by the editor also
  // appears when the set is serialised.
  CTab& group_;
};

TEST_F(GroupEditorTest, TheEditorShowsTheGroupsFieldsInItsSpinners) {
  Drive("");
  EXPECT_FALSE(EditGroup(nullptr, group_, false));
  EXPECT_EQ(Front(0).title, u"Edit Group");
  EXPECT_THAT(Front(0).softkeys, ElementsAre(u"OK", u"Menu"));
  EXPECT_EQ(At(0, IDC_GROUP_CAPTION).text, u"Main");
  // The caption has the focus from the start, which is why scripts can type or press Back without
  // moving first.
  EXPECT_TRUE(At(0, IDC_GROUP_CAPTION).focused);
  EXPECT_THAT(At(0, IDC_GROUP_KIND).items, ElementsAre(u"Shortcut", u"MRU List"));
  EXPECT_EQ(At(0, IDC_GROUP_KIND).text, u"Shortcut");
  EXPECT_THAT(At(0, IDC_GROUP_SORT).items,
              ElementsAre(u"Default", u"None", u"Last Used", u"Most Used"));
  EXPECT_EQ(At(0, IDC_GROUP_SORT).text, u"Most Used");
  EXPECT_TRUE(At(0, IDC_GROUP_SORT).enabled);
  EXPECT_THAT(At(0, IDC_GROUP_APPNAME).items,
              ElementsAre(u"Default", u"Hide", u"Show (Right)", u"Show (Bottom)"));
  EXPECT_EQ(At(0, IDC_GROUP_APPNAME).text, u"Show (Right)");
  EXPECT_THAT(At(0, IDC_GROUP_SHOWICONS).items,
              ElementsAre(u"Default", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"));
  EXPECT_EQ(At(0, IDC_GROUP_SHOWICONS).text, u"4");
}

TEST_F(GroupEditorTest, OkStoresWhatTheSpinnersShowEvenFromTheDisabledOrdering) {
  // Type to "MRU List" greys the ordering, which the focus then passes over.
  Drive("down right down right down left soft1");
  // The first "down" reaches the type and "right" makes it an MRU list. The next "down" skips the
  // grey ordering and lands on the names, where "right" goes to the bottom; the last pair takes
  // the icons from 4 to 3.
  EXPECT_TRUE(EditGroup(nullptr, group_, false));
  EXPECT_FALSE(At(2, IDC_GROUP_SORT).enabled);
  EXPECT_TRUE(At(3, IDC_GROUP_APPNAME).focused);
  EXPECT_EQ(group_.kind, kTabRecent);
  // The ordering is stored although its spinner was disabled, so changing the type does not lose
  // it.
  EXPECT_EQ(group_.sort, kSortFrequency);
  EXPECT_EQ(group_.appname, kAppnameBottom);
  EXPECT_EQ(group_.showicons, 3);
  EXPECT_EQ(group_.caption, u"Main");
  // An MRU list keeps its shortcuts in memory; the file leaves them out.
  EXPECT_EQ(group_.shortcuts.Count(), 2);
}

TEST_F(GroupEditorTest, AnEmptyCaptionIsRefusedAndTheEditorStaysOpen) {
  // Back deletes in the caption box, whose text was selected whole when it gained the focus.
  Drive("back soft1 action text:Tools soft1");
  EXPECT_TRUE(EditGroup(nullptr, group_, false));
  EXPECT_EQ(At(1, IDC_GROUP_CAPTION).text, u"");
  EXPECT_THAT(Messages(), ElementsAre(u"Please input valid data!"));
  // Screen 3 follows the "action" that dismissed the message: the same editor is in front again,
  // ready for the new caption.
  EXPECT_EQ(Front(3).title, u"Edit Group");
  EXPECT_EQ(group_.caption, u"Tools");

  // A new group starts with an empty caption, so OK is refused at once. The script then ends with
  // nothing accepted.
  CTab fresh(*group_.set);
  Drive("soft1 action");
  EXPECT_FALSE(EditGroup(nullptr, fresh, true));
  EXPECT_EQ(Front(0).title, u"New Group");
  EXPECT_THAT(Messages(), ElementsAre(u"Please input valid data!"));
}

TEST_F(GroupEditorTest, TheCaptionBoxTakesNoMoreThanACaptionHolds) {
  Drive("text:" + std::string(300, 'c') + " soft1");
  EXPECT_TRUE(EditGroup(nullptr, group_, false));
  // Of the 300 characters typed the box keeps 259, so the caption stored equals the one shown and
  // is not cut a second time.
  EXPECT_EQ(At(1, IDC_GROUP_CAPTION).text, std::u16string(259, u'c'));
  EXPECT_EQ(group_.caption, std::u16string(259, u'c'));
}

TEST_F(GroupEditorTest, ShortcutsFollowTheTypeTheSpinnerShows) {
  Drive("soft2 back down right soft2 back left soft2");
  EditGroup(nullptr, group_, false);
  EXPECT_THAT(MenuItems(Front(1)), ElementsAre(Item{u"Shortcuts", true}, Item{u"Cancel", true}));
  // The menu follows the type on the screen, not the stored one: nothing has been accepted yet,
  // but Shortcuts is already grey. Screen 8 shows it enabled again after "left" restores the type.
  EXPECT_THAT(MenuItems(Front(5)), ElementsAre(Item{u"Shortcuts", false}, Item{u"Cancel", true}));
  EXPECT_TRUE(At(7, IDC_GROUP_SORT).enabled);
  EXPECT_THAT(MenuItems(Front(8)), ElementsAre(Item{u"Shortcuts", true}, Item{u"Cancel", true}));
}

TEST_F(GroupEditorTest, ShortcutChangesReachTheGroupOnlyWithTheEditor) {
  // The shortcut list deletes the first shortcut and is accepted; then the editor is cancelled.
  Drive("soft2 1 soft2 3 soft1 soft1 soft2 2");
  EXPECT_FALSE(EditGroup(nullptr, group_, false));
  EXPECT_EQ(Front(2).title, u"Shortcuts");
  // Word 3 chose the deletion and word 4 confirmed it, so the list is one row shorter while the
  // group itself still has two.
  EXPECT_EQ(Control(Front(5), IDC_SHORTCUT_LIST).rows.size(), 1u);
  EXPECT_EQ(group_.shortcuts.Count(), 2);

  // The same keys up to the last step, where OK on the editor replaces the cancel and the deletion
  // reaches the group.
  Drive("soft2 1 soft2 3 soft1 soft1 soft1");
  EXPECT_TRUE(EditGroup(nullptr, group_, false));
  ASSERT_EQ(group_.shortcuts.Count(), 1);
  EXPECT_EQ(group_.shortcuts.Get(0)->target, u"option");
}

TEST_F(GroupEditorTest, CancelLeavesTheGroupAsItWas) {
  const std::string before = Serialise(*group_.set);
  Drive("text:Other down right soft2 2");
  EXPECT_FALSE(EditGroup(nullptr, group_, false));
  // Comparing the serialised set covers fields the script did not touch as well as the caption and
  // type it changed.
  EXPECT_EQ(Serialise(*group_.set), before);
}

TEST_F(GroupEditorTest, AValueNoEntryShowsLeavesItsSpinnerEmptyAndIsStoredAsRead) {
  // The spinner offers "Default" and 1 to 8, so 12 matches no entry.
  group_.showicons = 12;
  Drive("soft1");
  EXPECT_TRUE(EditGroup(nullptr, group_, false));
  EXPECT_EQ(At(0, IDC_GROUP_SHOWICONS).selection, -1);
  // Pressing OK alone turns the 12 into -1, the index of a spinner with no selection, and the
  // group then falls back to the set's 5.
  EXPECT_EQ(group_.showicons, -1);
  EXPECT_EQ(group_.EffectiveShowicons(), 5) << "the set's value applies";
}

}  // namespace
}  // namespace ts
