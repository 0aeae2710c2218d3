// Roles, row counts, heights and selectability of the band's objects.
#include <gtest/gtest.h>

#include "band_figures.h"

namespace ts {
namespace {

using platform::graphics::FrameOp;
using tstest::BandTest;
using tstest::kFirst;
using tstest::kLast;
using tstest::kMiddle1;
using tstest::kSlotCount;

// Height and Icons read what the last Layout or Paint left in the slot, so a test that changes a
// setting must call one of them again before it looks.
class BandLayoutTest : public BandTest {
 protected:
  // One group of n large-icon shortcuts, up to maxrows rows.
  void StartOneGroup(int n, int32_t maxrows, bool autorow = true) {
    host_.CreateObjects();
    // The settings are in place before Initialize, whose refresh of the set then already works
    // with them.
    host_.Set().settings.smallicon = false;
    host_.Set().settings.maxrows = maxrows;
    host_.Set().settings.autorow = autorow;
    host_.AddFileGroup(u"Doc", n);
    host_.Initialize();
    host_.Paint();
  }
  int32_t Height(int slot) { return host_.slot(slot).height; }
  size_t Icons(int slot) { return host_.Ops(slot, FrameOp::Kind::Icon).size(); }
};

// The division rounds up: with 6 per row, (14 + 5) / 6 gives 3 rows, and the last one holds 14 -
// 12 = 2 icons.
TEST_P(BandLayoutTest, FourteenShortcutsFillFullRowsAndTheRestInTheLast) {
  StartOneGroup(14, 3);
  const CTabSet& set = *host_.object(kMiddle1).TabSet();
  const int32_t perRow = f().largePerRow;
  const int32_t rows = (14 + perRow - 1) / perRow;  // 3, 3 and 2 rows of 5, 6 and 8
  EXPECT_EQ(set.iconsPerRow, perRow);
  EXPECT_EQ(set.rowsUsed, rows);
  EXPECT_EQ(set.rowSlots, rows);
  for (int index = 1; index <= 9; ++index) {
    SCOPED_TRACE(index);
    const bool used = index <= rows;
    EXPECT_EQ(host_.object(index).GetRole(), used ? PluginRole::Row : PluginRole::None);
    // Only the lowest row carries the bottom margin: on 240x320 the three rows are 48, 48 and 51
    // high.
    EXPECT_EQ(Height(index), !used ? 0 : f().largeRow + (index == rows ? f().bottomMargin : 0));
    EXPECT_EQ(host_.slot(index).selectable, used);
    EXPECT_EQ(Icons(index), !used          ? 0u
                            : index < rows ? size_t(perRow)
                                           : size_t(14 - (rows - 1) * perRow));
  }
  EXPECT_EQ(Height(kFirst), 0);  // one group: no tab strip
  EXPECT_EQ(Height(kLast), 0);
  // The last row's icons stand where a full row's first ones do.
  const auto last = host_.Ops(rows, FrameOp::Kind::Icon);
  // The checks below read two icons, and the shortest last row, on 240x320, has just two.
  ASSERT_GE(last.size(), 2u);
  const int32_t top = host_.slot(rows).rect.top;
  EXPECT_EQ(last[0].rect.left, IconLeft(0));
  // Icons start 2 pixels below the top of their slot.
  EXPECT_EQ(last[0].rect.top, top + 2);
  EXPECT_EQ(last[1].rect.left, IconLeft(1));
}

TEST_P(BandLayoutTest, MaxrowsCutsTheRowsAndTheLastHoldsTheRest) {
  StartOneGroup(20, 3);
  const CTabSet& set = *host_.object(kMiddle1).TabSet();
  const int32_t perRow = f().largePerRow;
  EXPECT_EQ(set.rowsUsed, 3);  // 4, 4 and 3 rows needed
  EXPECT_EQ(set.rowSlots, 3);
  // The third row holds every entry from 2 rows on and shows a row's worth of them at a time.
  const size_t held = size_t(20 - 2 * perRow);
  EXPECT_EQ(Icons(3), std::min(held, size_t(perRow)));
  // Nothing has been selected yet, so the row has not scrolled.
  EXPECT_EQ(host_.object(3).GetSliceGroup()->firstVisible, 0);
}

// With autorow off, rowSlots stays at maxrows while rowsUsed counts the rows that have entries.
// Five shortcuts fit one row even on the narrowest screen, so slots 2 to 4 keep their height but
// cannot be selected and draw nothing.
TEST_P(BandLayoutTest, FixedRowSlotsStayInTheBandWhileEmpty) {
  StartOneGroup(5, 4, false);
  const CTabSet& set = *host_.object(kMiddle1).TabSet();
  EXPECT_EQ(set.rowsUsed, 1);
  EXPECT_EQ(set.rowSlots, 4);
  EXPECT_TRUE(host_.slot(1).selectable);
  EXPECT_EQ(Icons(1), 5u);
  for (int index = 2; index <= 4; ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(host_.object(index).GetRole(), PluginRole::Row);
    EXPECT_EQ(Height(index), f().largeRow + (index == 4 ? f().bottomMargin : 0));
    EXPECT_FALSE(host_.slot(index).selectable);
    EXPECT_TRUE(host_.slot(index).frame.empty());
  }
  // The used row has no bottom margin here, because the empty slot 4 is the lowest.
  EXPECT_EQ(Height(1), f().largeRow);
  EXPECT_EQ(Height(5), 0);
}

TEST_P(BandLayoutTest, AHiddenTabStripTakesNoRoom) {
  host_.CreateObjects();
  host_.AddFileGroup(u"Doc", 2);
  host_.Initialize();
  host_.Layout();
  EXPECT_EQ(host_.object(kFirst).GetRole(), PluginRole::None);
  EXPECT_EQ(Height(kFirst), 0);
  EXPECT_FALSE(host_.slot(kFirst).selectable);

  // With the icons above the tab strip, the hidden strip is still the band's lowest part.
  host_.Set().settings.shortcutFirst = true;
  // Changed settings take effect with a new Layout alone; Initialize need not run again.
  host_.Layout();
  EXPECT_EQ(host_.object(kLast).GetRole(), PluginRole::None);
  EXPECT_EQ(Height(kLast), f().bottomMargin);
  // The margin has moved to the hidden strip, so on 240x320 the row is 27 high and not 30.
  EXPECT_EQ(Height(kMiddle1), f().smallRow);

  // Without autohidetab even a single group gets its strip, which on 240x320 is 22 + 3 = 25 high.
  host_.Set().settings.autohidetab = false;
  host_.Layout();
  EXPECT_EQ(host_.object(kLast).GetRole(), PluginRole::TabStrip);
  EXPECT_EQ(Height(kLast), f().tabHeight + f().bottomMargin);
  EXPECT_EQ(Height(kFirst), 0);
}

// Two groups are needed, since the strip of a single one is hidden. The font size is also the
// index into tabHeights, so the sizes must stay within that table's five entries.
TEST_P(BandLayoutTest, TheTabStripHeightFollowsTheTabFontSize) {
  host_.CreateObjects();
  host_.AddFileGroup(u"A", 1);
  host_.AddFileGroup(u"B", 1);
  host_.Initialize();
  for (int32_t size = kTabFontSmallest; size <= kTabFontLargest; ++size) {
    host_.Set().settings.tabfontsize = size;
    host_.Layout();
    EXPECT_EQ(Height(kFirst), f().tabHeights[size]) << "tabfontsize " << size;
  }
  // The loop ended on the largest size, so this also shows that the height returns to the normal
  // one, 22 on 240x320 after 33.
  host_.Set().settings.tabfontsize = 7;  // unknown sizes stay as they are
  host_.Layout();
  EXPECT_EQ(Height(kFirst), f().tabHeight);
}

// A height attribute replaces the computed height and gets no margin on top. It also gives room to
// slot 9, which has no role and would otherwise be 0 high.
TEST_P(BandLayoutTest, AFixedHeightIsTheWholeAnswer) {
  host_.CreateObjects();
  host_.AddFileGroup(u"A", 1);
  host_.AddFileGroup(u"B", 1);
  std::array<std::string, kSlotCount> attributes;
  attributes[kFirst] = "height='30'";  // the tab strip
  attributes[1] = "height='30'";       // the lowest row
  attributes[9] = "height='30'";       // no part of the band
  host_.Initialize("", attributes);
  host_.Layout();
  // Makes sure slot 1 is the part that would carry the bottom margin; on 176x220 it would come to
  // 19 + 2 = 21 without the attribute.
  EXPECT_TRUE(host_.object(1).IsBottomSlice());
  for (const int slot : {kFirst, 1, 9}) EXPECT_EQ(Height(slot), 30) << "slot " << slot;
}

// One shortcut more than a full row makes two rows. Only the second gets the caption line: on
// 240x320 the heights are 48 and 48 + 20 + 3 = 71.
TEST_P(BandLayoutTest, ACaptionBelowTheIconsAddsItsLineToTheLastSlot) {
  host_.CreateObjects();
  host_.Set().settings.smallicon = false;
  host_.Set().settings.appname = kAppnameBottom;
  host_.Set().settings.maxrows = 2;
  host_.AddFileGroup(u"Doc", f().largePerRow + 1);
  host_.Initialize();
  host_.Layout();
  EXPECT_EQ(Height(1), f().largeRow);
  EXPECT_EQ(Height(2), f().largeRow + f().captionLine + f().bottomMargin);
}

// Groups map to middle slots in order, group 0 to slot 1. The empty group B keeps its slot, so C
// stays in the third and, as the lowest, carries the margin.
TEST_P(BandLayoutTest, MultilineShowsEveryGroupAsARowAndNoTabStrip) {
  host_.CreateObjects();
  host_.Set().settings.mode = kModeMultiline;
  host_.AddFileGroup(u"A", 2);
  host_.AddFileGroup(u"B", 0);
  host_.AddFileGroup(u"C", 3);
  host_.Initialize();
  host_.Layout();
  EXPECT_EQ(host_.object(kFirst).GetRole(), PluginRole::None);
  for (int index = 1; index <= 3; ++index) {
    EXPECT_EQ(host_.object(index).GetRole(), PluginRole::Row);
    EXPECT_EQ(host_.object(index).GetSliceGroup(), host_.Set().groups.Get(index - 1));
  }
  EXPECT_EQ(host_.object(4).GetRole(), PluginRole::None);
  EXPECT_TRUE(host_.slot(1).selectable);
  EXPECT_FALSE(host_.slot(2).selectable);  // a group without entries
  EXPECT_EQ(Height(3), f().smallRow + f().bottomMargin);
}

TEST_P(BandLayoutTest, ASetWithoutGroupsShowsNothing) {
  host_.CreateObjects();
  host_.Initialize();  // the set has no groups
  // Painting with a row marked as selected checks that not even a selection is drawn when there is
  // no group.
  host_.Paint(kMiddle1);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_FALSE(host_.slot(slot).selectable);
    EXPECT_TRUE(host_.slot(slot).frame.empty());
  }
}

// Each test runs once per entry of kBandFigures, and the screen size, such as 240x320, ends its
// name.
INSTANTIATE_TEST_SUITE_P(Screens, BandLayoutTest, ::testing::ValuesIn(tstest::kBandFigures),
                         tstest::FiguresName);

}  // namespace
}  // namespace ts
