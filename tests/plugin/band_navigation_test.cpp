// Keys, the action and the notifications between the band's objects.
#include <gtest/gtest.h>

#include <vector>

#include "band_figures.h"
#include "engine/set_groups.h"
#include "engine/usage.h"
#include "model/home_data.h"
#include "platform/host/shell.h"
#include "platform/shell.h"

namespace ts {
namespace {

using tstest::BandTest;
using tstest::kFirst;
using tstest::kMiddle1;

class BandNavigationTest : public BandTest {
 protected:
  // One group of large icons in up to two rows.
  CTab& StartOneGroup(int n) {
    host_.CreateObjects();
    host_.Set().settings.smallicon = false;
    host_.Set().settings.maxrows = 2;
    CTab& group = host_.AddFileGroup(u"Doc", n);
    host_.Initialize();
    return group;
  }
  // The key goes to the selected row, which is then painted: the host repaints what asked.
  void Press(int slot, uint16_t key) {
    host_.Key(slot, key);
    host_.Paint(slot);
  }
  int32_t PerRow() const { return f().largePerRow; }

  // Moves right `rights` times in `slot` and starts the selected entry, which the group's order
  // moves elsewhere; then paints the row the home screen selects now (the band may ask it to
  // select another). The selection is on the started entry, and the action starts it again.
  void ExpectTheSelectionToFollowTheLaunch(const CTab& group, int slot, int rights,
                                           int selectedAfter) {
    host_.Paint(slot);
    for (int i = 0; i < rights; ++i) Press(slot, kKeyRight);
    const CShortcutEntry* started = SelectedEntry(group);
    ASSERT_TRUE(started);
    const int32_t before = group.selectedItem;
    host_.Action(slot);
    EXPECT_NE(group.entries.IndexOf(started), before) << "the launch reorders the group";
    if (selectedAfter != slot) {
      ASSERT_FALSE(host_.screen().selections.empty());
      EXPECT_EQ(host_.screen().selections.back(), host_.slot(selectedAfter).handle);
    }
    host_.Paint(selectedAfter);
    EXPECT_EQ(SelectedEntry(group), started);
    host_.Action(selectedAfter);
    EXPECT_EQ(started->clickCount, 2);
    EXPECT_EQ(SelectedEntry(group), started);
  }
};

TEST_P(BandNavigationTest, AFullRowWrapsAtBothEnds) {
  CTab& group = StartOneGroup(PerRow() + 2);
  host_.Paint(kMiddle1);
  EXPECT_EQ(group.selectedItem, 0);
  Press(kMiddle1, kKeyLeft);
  EXPECT_EQ(group.selectedItem, PerRow() - 1);
  EXPECT_EQ(group.column, PerRow() - 1);
  Press(kMiddle1, kKeyRight);
  EXPECT_EQ(group.selectedItem, 0);
  EXPECT_EQ(group.column, 0);
}

TEST_P(BandNavigationTest, ARowThatHoldsAllItsEntriesWrapsAtBothEnds) {
  CTab& group = StartOneGroup(PerRow() + 2);
  host_.Paint(2);
  EXPECT_EQ(group.selectedItem, PerRow());  // entering from nowhere: the row's first
  Press(2, kKeyRight);
  EXPECT_EQ(group.selectedItem, PerRow() + 1);
  Press(2, kKeyRight);
  EXPECT_EQ(group.selectedItem, PerRow());
  Press(2, kKeyLeft);
  EXPECT_EQ(group.selectedItem, PerRow() + 1);
}

TEST_P(BandNavigationTest, EnteringTheLastRowFromItsLastColumnSelectsTheNearestEntry) {
  CTab& group = StartOneGroup(PerRow() + 2);
  host_.Paint(kMiddle1);
  Press(kMiddle1, kKeyLeft);  // the last column of the full row
  ASSERT_EQ(group.column, PerRow() - 1);
  host_.Paint(2);  // the home screen moved its selection down
  EXPECT_EQ(group.selectedItem, PerRow() + 1);
  EXPECT_EQ(group.column, 1);
  EXPECT_EQ(host_.Set().selectionRow, 2);
}

TEST_P(BandNavigationTest, AFullLastRowScrollsByOneEntryAndWraps) {
  host_.CreateObjects();
  host_.Set().settings.smallicon = false;
  host_.Set().settings.maxrows = 1;
  const int32_t n = PerRow() + 2;
  CTab& group = host_.AddFileGroup(u"Doc", n);
  host_.Initialize();
  host_.Paint(kMiddle1);
  std::vector<int32_t> selected;
  std::vector<int32_t> firsts;
  for (int i = 0; i < n; ++i) {
    Press(kMiddle1, kKeyRight);
    selected.push_back(group.selectedItem);
    firsts.push_back(group.firstVisible);
  }
  std::vector<int32_t> expectedSelected;
  std::vector<int32_t> expectedFirsts;
  for (int32_t i = 1; i < n; ++i) {
    expectedSelected.push_back(i);
    expectedFirsts.push_back(i < PerRow() ? 0 : i - PerRow() + 1);
  }
  expectedSelected.push_back(0);
  expectedFirsts.push_back(0);
  EXPECT_EQ(selected, expectedSelected);
  EXPECT_EQ(firsts, expectedFirsts);
  EXPECT_EQ(host_.Ops(kMiddle1, platform::graphics::FrameOp::Kind::Icon).size(), size_t(PerRow()));

  // Left on the first entry wraps to the end, showing the last row's worth.
  Press(kMiddle1, kKeyLeft);
  EXPECT_EQ(group.selectedItem, n - 1);
  EXPECT_EQ(group.firstVisible, 2);
  // Left at the window's first column scrolls back by one.
  for (int i = 0; i < PerRow() - 1; ++i) Press(kMiddle1, kKeyLeft);
  EXPECT_EQ(group.selectedItem, 2);
  Press(kMiddle1, kKeyLeft);
  EXPECT_EQ(group.selectedItem, 1);
  EXPECT_EQ(group.firstVisible, 1);
}

TEST_P(BandNavigationTest, TheTabStripWrapsAndEveryPartHearsOfTheNewGroup) {
  host_.CreateObjects();
  host_.Set().settings.smallicon = false;
  host_.Set().settings.maxrows = 3;
  host_.AddFileGroup(u"A", PerRow() + 1);  // two rows
  host_.AddFileGroup(u"B", 1);             // one row
  host_.AddFileGroup(u"C", 1);
  host_.Initialize();
  CTabSet& set = host_.Set();

  host_.Key(kFirst, kKeyLeft);
  EXPECT_EQ(set.currentGroup, 2);
  // The rows went from two to one: the tab strip and the remaining row ask for new heights; the
  // strip repaints once more for the key itself.
  EXPECT_EQ(host_.TakeRepaints(), (std::vector<int>{kFirst, kMiddle1, kFirst}));
  EXPECT_EQ(host_.screen().repaints.size(), 0u);

  host_.Key(kFirst, kKeyRight);
  EXPECT_EQ(set.currentGroup, 0);
  host_.Key(kFirst, kKeyRight);
  EXPECT_EQ(set.currentGroup, 1);
  EXPECT_EQ(set.rowsUsed, 1);
}

TEST_P(BandNavigationTest, TheCaptionRowRepaintsForMovesInOtherRows) {
  host_.CreateObjects();
  host_.Set().settings.appname = kAppnameRight;
  host_.Set().settings.showicons = 3;
  host_.Set().settings.maxrows = 2;
  host_.AddFileGroup(u"Doc", f().smallPerRow + 3);
  host_.Initialize();
  host_.Key(kMiddle1, kKeyRight);
  EXPECT_EQ(host_.TakeRepaints(), (std::vector<int>{2, kMiddle1}));

  host_.Set().settings.appname = kAppnameHide;
  host_.Key(kMiddle1, kKeyRight);
  EXPECT_EQ(host_.TakeRepaints(), std::vector<int>{kMiddle1});
}

TEST_P(BandNavigationTest, InMultilineModeOnlyTheMovedRowRepaints) {
  host_.CreateObjects();
  host_.Set().settings.mode = kModeMultiline;
  host_.Set().settings.appname = kAppnameBottom;
  host_.AddFileGroup(u"A", 3);
  host_.AddFileGroup(u"B", 3);
  host_.Initialize();
  host_.Key(2, kKeyLeft);
  EXPECT_EQ(host_.TakeRepaints(), std::vector<int>{2});
  host_.Paint(2);
  EXPECT_EQ(host_.Set().listColumn, 2);
  EXPECT_EQ(host_.object(2).GetSliceGroup()->selectedItem, 2);
}

TEST_P(BandNavigationTest, TheActionStartsTheSelectedShortcutAndCountsIt) {
  host_.CreateObjects();
  CTab& group = host_.Set().AddGroup();
  group.caption = u"Main";
  for (const char16_t* name : {u"\\Windows\\one.exe", u"\\Windows\\two.exe"}) {
    host_.device().WriteFile(name, "program");
    group.AddRecord().target = name;
  }
  host_.Set().settings.maxrows = 2;
  host_.Initialize();
  platform::shell::ClearLaunched();
  host_.Paint(kMiddle1);
  Press(kMiddle1, kKeyRight);
  host_.TakeRepaints();

  host_.Action(kMiddle1);
  const auto launched = platform::shell::Launched();
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0].program, u"\\Windows\\two.exe");
  uint32_t clicks = 0;
  EXPECT_TRUE(HomeData()->registry.ReadNumber(kClickCountKey, u"data.Main.two.exe", clicks));
  EXPECT_EQ(clicks, 1u);
  // The group is ordered by last use: the started entry moved to the front with the selection,
  // and every row of the set repaints.
  EXPECT_EQ(group.entries.Get(0)->name, u"two.exe");
  EXPECT_EQ(group.selectedItem, 0);
  EXPECT_EQ(host_.TakeRepaints(), std::vector<int>{kMiddle1});
}

// A set orders its groups by last use unless it says otherwise.
TEST_P(BandNavigationTest, AfterALaunchInAFullRowTheSelectionIsOnTheStartedEntry) {
  ExpectTheSelectionToFollowTheLaunch(StartOneGroup(PerRow() + 2), kMiddle1, 2, kMiddle1);
}

TEST_P(BandNavigationTest, AfterALaunchByUseCountTheSelectionIsOnTheStartedEntry) {
  host_.CreateObjects();
  host_.Set().settings.smallicon = false;
  host_.Set().settings.maxrows = 2;
  host_.Set().settings.sort = kSortFrequency;
  CTab& group = host_.AddFileGroup(u"Doc", PerRow() + 2);
  host_.Initialize();
  ExpectTheSelectionToFollowTheLaunch(group, kMiddle1, 3, kMiddle1);
}

TEST_P(BandNavigationTest, AfterALaunchInAScrollingRowTheSelectionIsOnTheStartedEntry) {
  host_.CreateObjects();
  host_.Set().settings.smallicon = false;
  host_.Set().settings.maxrows = 1;
  CTab& group = host_.AddFileGroup(u"Doc", PerRow() + 2);
  host_.Initialize();
  ExpectTheSelectionToFollowTheLaunch(group, kMiddle1, PerRow() + 1, kMiddle1);
  EXPECT_EQ(group.firstVisible, 0);
}

// With captions on the right of small icons the last row shows only the visible icons.
TEST_P(BandNavigationTest, AfterALaunchInARowOfFewVisibleIconsTheSelectionIsOnTheStartedEntry) {
  host_.CreateObjects();
  host_.Set().settings.appname = kAppnameRight;
  host_.Set().settings.showicons = 3;
  CTab& group = host_.AddFileGroup(u"Doc", 6);
  host_.Initialize();
  ExpectTheSelectionToFollowTheLaunch(group, kMiddle1, 5, kMiddle1);
  EXPECT_EQ(group.firstVisible, 0);
}

// The started entry moves from the last row to the front of the first: the home screen is asked
// to select the first row.
TEST_P(BandNavigationTest, AStartedEntryThatMovesToAnotherRowTakesTheSelectionThere) {
  CTab& group = StartOneGroup(PerRow() + 2);
  ExpectTheSelectionToFollowTheLaunch(group, 2, 1, kMiddle1);
  EXPECT_EQ(group.selectedItem, 0);
}

TEST_P(BandNavigationTest, AfterALaunchInALineOfItsOwnTheSelectionIsOnTheStartedEntry) {
  host_.CreateObjects();
  host_.Set().settings.mode = kModeMultiline;
  host_.Set().settings.sort = kSortFrequency;
  host_.AddFileGroup(u"A", 3);
  CTab& group = host_.AddFileGroup(u"B", f().smallPerRow + 2);
  host_.Initialize();
  ExpectTheSelectionToFollowTheLaunch(group, 2, f().smallPerRow + 1, 2);
}

TEST_P(BandNavigationTest, TheActionOutsideARowDoesNothing) {
  host_.CreateObjects();
  host_.AddFileGroup(u"A", 1);
  host_.AddFileGroup(u"B", 1);
  host_.Initialize();
  platform::shell::ClearLaunched();
  host_.Action(kFirst);
  host_.Action(9);
  EXPECT_TRUE(platform::shell::Launched().empty());
  EXPECT_TRUE(host_.screen().repaints.empty());
}

INSTANTIATE_TEST_SUITE_P(Screens, BandNavigationTest, ::testing::ValuesIn(tstest::kBandFigures),
                         tstest::FiguresName);

}  // namespace
}  // namespace ts
