// The band's usage figures as the web page's chart gets them: from the registry, sorted by the
// band's groups as its configuration holds them now.
#include <gtest/gtest.h>

#include "contract/plugin_clsid.h"
#include "emulator/serve/band_groups.h"
#include "emulator/serve/usage_report.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "support/temp_device.h"

namespace {

using nlohmann::ordered_json;
using platform::registry::Key;
using platform::registry::Root;
using tsemu::BandGroup;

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

ordered_json Figure(const char* name, const char* group, const char* shortcut, int count,
                    const char* lastUsed, const char* order) {
  return {{"name", name},   {"group", group},       {"shortcut", shortcut},
          {"count", count}, {"lastUsed", lastUsed}, {"onBand", *order != '\0'},
          {"order", order}};
}

// Group by group in the band's order, each most started first; what the band has no group for
// comes last, with no order, as do the figures of another set than the band's.
TEST(UsageReport, SortsTheFiguresByTheBandsGroupsAndPutsTheRestApart) {
  tstest::TempDevice device;
  SetDword(kCounts, u"data.Main.Calendar", 3);
  SetDword(kDays, u"data.Main.Calendar", 86400 + 9 * 3600 + 12);
  SetDword(kCounts, u"data.Main.Tasks", 5);
  SetDword(kCounts, u"data.Games.Bubbles", 7);
  SetDword(kCounts, u"data.Old Games.Bubbles", 9);  // a group since renamed
  SetDword(kCounts, u"work.Main.Mail", 2);          // a set no band shows
  SetDword(kCounts, u"odd", 1);
  auto counts = Key::Create(Root::CurrentUser, kCounts);
  ASSERT_EQ(counts->SetString(u"note", u"not a count"), platform::registry::Status::Ok);

  const std::vector<BandGroup> groups = {
      {"data", "Main", "last use"}, {"data", "Empty", "starts"}, {"data", "Games", "starts"}};
  EXPECT_EQ(
      tsemu::UsageReport(groups),
      ordered_json::array({
          Figure("data.Main.Tasks", "Main", "Tasks", 5, "", "last use"),
          Figure("data.Main.Calendar", "Main", "Calendar", 3, "2000-01-01T09:00:12", "last use"),
          Figure("data.Games.Bubbles", "Games", "Bubbles", 7, "", "starts"),
          Figure("data.Old Games.Bubbles", "Old Games", "Bubbles", 9, "", ""),
          Figure("work.Main.Mail", "Main", "Mail", 2, "", ""),
          Figure("odd", "", "odd", 1, "", ""),
      }));
}

// A caption may hold dots: the longest caption that begins the name is the figure's group, and
// the shortcut's name keeps its own dots.
TEST(UsageReport, TellsGroupsApartWhoseCaptionsHoldDots) {
  tstest::TempDevice device;
  SetDword(kCounts, u"data.v1.2.Solitaire v1.2", 1);
  SetDword(kCounts, u"data.v1.Tetris", 1);
  const ordered_json report =
      tsemu::UsageReport({{"data", "v1", "starts"}, {"data", "v1.2", "starts"}});
  ASSERT_EQ(report.size(), 2u);
  EXPECT_EQ(report[0]["group"], "v1");
  EXPECT_EQ(report[0]["shortcut"], "Tetris");
  EXPECT_EQ(report[1]["group"], "v1.2");
  EXPECT_EQ(report[1]["shortcut"], "Solitaire v1.2");
}

TEST(UsageReport, IsEmptyBeforeTheFirstStart) {
  tstest::TempDevice device;
  EXPECT_EQ(tsemu::UsageReport({{"data", "Main", "last use"}}), ordered_json::array());
}

TEST(UsageReport, ReadsUsageTimesAsDeviceLocalMoments) {
  EXPECT_EQ(tsemu::UsageTimeText(0), "");
  EXPECT_EQ(tsemu::UsageTimeText(1), "1999-12-31T00:00:01");
  // 31 + 29 days after 1999-12-31 is the leap day of 2000, and 86399 is the day's last second.
  EXPECT_EQ(tsemu::UsageTimeText((31 + 29) * 86400 + 86399), "2000-02-29T23:59:59");
  // The largest value has to be read as unsigned: 49710 days and 23295 seconds, which is 06:28:15.
  EXPECT_EQ(tsemu::UsageTimeText(0xFFFFFFFF), "2136-02-06T06:28:15");
}

ordered_json BandPlugin(const char* name) {
  return {{"clsid", platform::text::ToUtf8(TAMSEL_PLUGIN_CLSID_TEXT)}, {"name", name}};
}

// Each set that a band shows, once, from its own file or, while it has none, the default file;
// a group orders as it says, or as its set says, and a set that says nothing orders by last use.
TEST(BandGroups, AreTheGroupsOfEachSetTheHomeScreenShows) {
  tstest::TempDevice device;
  device.WriteFile(u"\\Program Files\\Tamsel\\default.xml",
                   R"(<tabset sort="Frequency"><tab caption="Main"/>)"
                   R"(<tab caption="Tools" sort="none"/></tabset>)");
  device.WriteFile(u"\\Program Files\\Tamsel\\work.xml",
                   R"(<tabset><tab caption="Mail" sort="default"/>)"
                   R"(<tab caption="Calls" sort="frequency"/></tabset>)");
  device.WriteFile(u"\\Program Files\\Tamsel\\plain.xml",
                   R"(<tabset sort="default"><tab caption="All"/></tabset>)");
  const ordered_json plugins = {
      BandPlugin(""),
      {{"clsid", "{837FC251-FE69-43ad-84E0-EBCEDEBA0884}"}, {"name", "clock"}},
      BandPlugin("work"),
      BandPlugin("data"),
      BandPlugin("plain")};
  const std::vector<BandGroup> expected = {{"data", "Main", "starts"},
                                           {"data", "Tools", "configuration"},
                                           {"work", "Mail", "last use"},
                                           {"work", "Calls", "starts"},
                                           {"plain", "All", "configuration"}};
  EXPECT_EQ(tsemu::BandGroupsOf(plugins), expected);
}

TEST(BandGroups, AreNoneWithoutABandOrItsFiles) {
  tstest::TempDevice device;
  EXPECT_TRUE(tsemu::BandGroupsOf(ordered_json::array()).empty());
  EXPECT_TRUE(tsemu::BandGroupsOf(ordered_json::array({BandPlugin("data")})).empty());
  device.WriteFile(u"\\Program Files\\Tamsel\\data.xml", "<tabset><tab caption=");
  EXPECT_TRUE(tsemu::BandGroupsOf(ordered_json::array({BandPlugin("data")})).empty());
}

}  // namespace
