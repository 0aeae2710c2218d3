/*
 * Checks how many icons fit across the screen and how many rows a group takes. The metrics cases
 * set up a device of their own for each screen size and call ComputeRowMetrics directly. The row
 * counts go through RefreshGroupSet instead, which builds the entries before it counts the rows.
 */
#include "engine/row_layout.h"

#include <gtest/gtest.h>

#include "engine/refresh.h"
#include "engine/tab_sets.h"
#include "engine_device.h"
#include "platform/host/device.h"

namespace ts {
namespace {

struct MetricsCase {
  int width, height;
  bool smallicon;
  int32_t iconsPerRow, rowMargin;
};

class RowMetricsTest : public ::testing::TestWithParam<MetricsCase> {};

TEST_P(RowMetricsTest, FitsIconsIntoTheScreenWidth) {
  const MetricsCase& c = GetParam();
  tstest::TempDevice device(platform::device::StockConfig(c.width, c.height));
  // The device has to exist before the module is registered and the home data acquired. The end of
  // the test undoes these steps in reverse while the device is still there.
  SetPluginModule(RegisterPlugin());
  AcquireHomeData();
  CTabSet set;
  set.settings.smallicon = c.smallicon;
  ComputeRowMetrics(set);
  EXPECT_EQ(set.iconsPerRow, c.iconsPerRow);
  EXPECT_EQ(set.rowMargin, c.rowMargin);
  ReleaseHomeData();
  SetPluginModule(nullptr);
}

// Small icons don't simply double the number: a width of 176 takes 5 large icons but only 9 small
// ones.
INSTANTIATE_TEST_SUITE_P(
    Screens, RowMetricsTest,
    ::testing::Values(MetricsCase{240, 320, false, 6, 3}, MetricsCase{240, 320, true, 12, 5},
                      MetricsCase{320, 240, false, 8, 20}, MetricsCase{320, 240, true, 16, 5},
                      MetricsCase{176, 220, false, 5, 4}, MetricsCase{176, 220, true, 9, 4}));

// rowsUsed is what the entries fill, at least 1 and at most maxrows. rowSlots is what the band
// sets aside: the same number with autorow, otherwise maxrows. Of 20 large icons at 6 to a row,
// four rows would be needed and 3 remain. With captions to the right, one row holds just showicons
// entries and the others are full: 16 small icons are 3 + 12 + 1, so three rows.
struct RowCountCase {
  const char* what;
  bool smallicon;
  int32_t appname, showicons;
  int32_t maxrows;
  bool autorow;
  int32_t entries;
  int32_t rowsUsed, rowSlots;
};

class RowCountTest : public EngineTest, public ::testing::WithParamInterface<RowCountCase> {};

TEST_P(RowCountTest, SplitsTheCurrentGroupIntoRows) {
  const RowCountCase& c = GetParam();
  CTabSet set;
  set.settings.smallicon = c.smallicon;
  set.settings.maxrows = c.maxrows;
  set.settings.autorow = c.autorow;
  CTab& group = NewGroup(set);
  group.appname = c.appname;
  group.showicons = c.showicons;
  for (int32_t i = 0; i < c.entries; ++i) AddRecord(group, kShortcutFile, u"");
  RefreshGroupSet(set);
  // The row counts rest on one entry for each record, so the test stops here if that does not
  // hold.
  ASSERT_EQ(group.entries.Count(), c.entries);
  EXPECT_EQ(set.rowsUsed, c.rowsUsed) << c.what;
  EXPECT_EQ(set.rowSlots, c.rowSlots) << c.what;
}

// On a 240-pixel screen: 6 large or 12 small icons in a full row.
INSTANTIATE_TEST_SUITE_P(
    Groups, RowCountTest,
    ::testing::Values(
        RowCountCase{"14 large, 3 rows", false, kAppnameBottom, 0, 3, true, 14, 3, 3},
        RowCountCase{"20 large, cut to 3", false, kAppnameBottom, 0, 3, true, 20, 3, 3},
        RowCountCase{"exactly one row", false, kAppnameHide, 0, 3, true, 6, 1, 1},
        RowCountCase{"fixed rows", false, kAppnameHide, 0, 4, false, 5, 1, 4},
        RowCountCase{"captions right, 3 shown", true, kAppnameRight, 3, 9, true, 3, 1, 1},
        RowCountCase{"captions right, one more", true, kAppnameRight, 3, 9, true, 4, 2, 2},
        RowCountCase{"captions right, full rows above", true, kAppnameRight, 3, 9, true, 16, 3, 3},
        RowCountCase{"captions right need small icons", false, kAppnameRight, 3, 9, true, 7, 2, 2},
        RowCountCase{"no entries", false, kAppnameHide, 0, 2, false, 0, 1, 2}));

// The count never drops to 0, even without a current group to count. With autorow off, the slots
// still follow maxrows.
TEST_F(EngineTest, ARecentGroupOrNoGroupAtAllTakesOneRow) {
  CTabSet set;
  set.settings.maxrows = 3;
  set.settings.autorow = false;
  RefreshGroupSet(set);
  EXPECT_EQ(set.rowsUsed, 1);
  EXPECT_EQ(set.rowSlots, 3);
  NewGroup(set).kind = kTabRecent;
  RefreshGroupSet(set);
  EXPECT_EQ(set.rowsUsed, 1);
}

}  // namespace
}  // namespace ts
