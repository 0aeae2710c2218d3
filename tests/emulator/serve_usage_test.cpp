// The band's usage figures as the web page's chart gets them from the registry.
#include <gtest/gtest.h>

#include "emulator/serve/usage_report.h"
#include "platform/registry.h"
#include "support/temp_device.h"

namespace {

using nlohmann::ordered_json;
using platform::registry::Key;
using platform::registry::Root;

// Creating a key that is already there keeps its values, so repeated calls fill one key. A failed
// assertion leaves only this helper, and the test goes on.
void SetDword(std::u16string_view key, std::u16string_view name, uint32_t value) {
  auto opened = Key::Create(Root::CurrentUser, key);
  ASSERT_TRUE(opened);
  ASSERT_EQ(opened->SetDword(name, value), platform::registry::Status::Ok);
}

// Both keys use the same value names: a shortcut's count and its last use are matched by name.
constexpr std::u16string_view kCounts = u"\\Software\\Tamsel\\Shortcut\\ClickCount";
constexpr std::u16string_view kDays = u"\\Software\\Tamsel\\Shortcut\\ClickDays";

TEST(UsageReport, ListsEveryCountedShortcutMostStartedFirstWithItsLastUse) {
  tstest::TempDevice device;
  SetDword(kCounts, u"data.Main.Calendar", 3);
  // Day 0 is 1999-12-31, so one day, nine hours and twelve seconds give 2000-01-01T09:00:12.
  SetDword(kDays, u"data.Main.Calendar", 86400 + 9 * 3600 + 12);
  SetDword(kCounts, u"data.Main.Tasks", 5);
  // A time of 0 reads as no last use, just like a missing value.
  SetDword(kDays, u"data.Main.Tasks", 0);
  SetDword(kCounts, u"data.Games.Bubbles", 3);  // no ClickDays value
  auto counts = Key::Create(Root::CurrentUser, kCounts);
  ASSERT_EQ(counts->SetString(u"note", u"not a count"), platform::registry::Status::Ok);

  // The string value is left out. Of the two counts of 3, Bubbles comes before Calendar although
  // it was written later, so ties do not follow the order of writing.
  EXPECT_EQ(tsemu::UsageReport(), ordered_json::parse(R"([
      {"name": "data.Main.Tasks", "group": "Main", "shortcut": "Tasks", "count": 5,
       "lastUsed": ""},
      {"name": "data.Games.Bubbles", "group": "Games", "shortcut": "Bubbles", "count": 3,
       "lastUsed": ""},
      {"name": "data.Main.Calendar", "group": "Main", "shortcut": "Calendar", "count": 3,
       "lastUsed": "2000-01-01T09:00:12"}])"));
}

// The chart's labels are the group and the shortcut as the band shows them; a name keeps its dots.
TEST(UsageReport, LabelsEachFigureWithItsGroupAndShortcut) {
  tstest::TempDevice device;
  // The group ends at the first dot after the data prefix, and all that follows is the shortcut,
  // here with the dot of v1.2. A name without these parts becomes the shortcut whole, with an
  // empty group.
  SetDword(kCounts, u"data.My Games.Solitaire v1.2", 1);
  SetDword(kCounts, u"odd", 1);
  const ordered_json report = tsemu::UsageReport();
  ASSERT_EQ(report.size(), 2u);
  EXPECT_EQ(report[0]["group"], "My Games");
  EXPECT_EQ(report[0]["shortcut"], "Solitaire v1.2");
  EXPECT_EQ(report[1]["group"], "");
  EXPECT_EQ(report[1]["shortcut"], "odd");
}

TEST(UsageReport, IsEmptyBeforeTheFirstStart) {
  tstest::TempDevice device;
  // With nothing counted the report is an empty array, not null.
  EXPECT_EQ(tsemu::UsageReport(), ordered_json::array());
}

TEST(UsageReport, ReadsUsageTimesAsDeviceLocalMoments) {
  EXPECT_EQ(tsemu::UsageTimeText(0), "");
  EXPECT_EQ(tsemu::UsageTimeText(1), "1999-12-31T00:00:01");
  // 31 + 29 days after 1999-12-31 is the leap day of 2000, and 86399 is the day's last second.
  EXPECT_EQ(tsemu::UsageTimeText((31 + 29) * 86400 + 86399), "2000-02-29T23:59:59");
  // The largest value has to be read as unsigned: 49710 days and 23295 seconds, which is 06:28:15.
  EXPECT_EQ(tsemu::UsageTimeText(0xFFFFFFFF), "2136-02-06T06:28:15");
}

}  // namespace
