// The phone's recently-used-programs plugin: on the stock scheme of its own, and hosted in the
// band's first row for a group of kind recent.
#include <gtest/gtest.h>

#include "phone_state.h"
#include "platform/home.h"
#include "platform/text.h"

namespace {

using nlohmann::json;
using tstest::FrameIcons;
using tstest::FrameTexts;
using tstest::ModuleIcon;
using tstest::PhoneFolder;
using tstest::PluginRect;

// The tests hand these paths to StartedBefore as the launch history. ModuleIcon builds the
// expected icon names from the same file names, so kMessaging comes back as
// "\Windows\tmail.exe,1".
constexpr char16_t kCalendar[] = u"\\Windows\\calendar.exe";
constexpr char16_t kMessaging[] = u"\\Windows\\tmail.exe";
constexpr char16_t kContacts[] = u"\\Windows\\addrbook.exe";
constexpr char16_t kTasks[] = u"\\Windows\\tasks.exe";
constexpr char16_t kCalculator[] = u"\\Windows\\calc.exe";
constexpr char16_t kPictures[] = u"\\Windows\\pimg.exe";

// Kept as UTF-8, because the class ids in the state are JSON strings and are compared with it byte
// for byte.
const std::string kRecentPlugin = platform::text::ToUtf8(kRecentProgramsPluginClsid);

// Finds the plugin by class, not by place. A null result does not narrow anything: Inside takes it
// as no limit, so FrameIcons and FrameTexts would then report the whole frame.
json RecentPluginRect(const json& state) {
  for (const auto& plugin : state["home"]["plugins"]) {
    if (plugin["clsid"] == kRecentPlugin) return plugin["rect"];
  }
  return nullptr;
}

// The stock scheme: the date and time above the recently used programs, large icons and their
// names below them.
class RecentProgramsOnTheStockScheme : public testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a phone that was
  // not set up.
  void SetUp() override { ASSERT_EQ(phone_.init().exit, 0) << phone_.init().err; }
  PhoneFolder phone_;
};

TEST_F(RecentProgramsOnTheStockScheme, ShowsNothingAndTakesNoSelectionBeforeAnyStart) {
  // An empty key string presses nothing, so this is the home screen as it first appears.
  const json state = phone_.Run("");
  EXPECT_TRUE(FrameIcons(state, RecentPluginRect(state)).empty());
  // The loop covers every plugin of the scheme, since with an empty history none of them may take
  // the selection.
  for (const auto& plugin : state["home"]["plugins"]) EXPECT_FALSE(plugin["selectable"]);
}

TEST_F(RecentProgramsOnTheStockScheme, ShowsTheNewestProgramsFirstAsManyAsItHasButtons) {
  // Seven starts of six programs, oldest first. The second start of Messaging moves it to the
  // front instead of adding an entry, which leaves Messaging, Pictures, Calculator, Tasks,
  // Contacts, Calendar; with five buttons the Calendar drops off.
  tstest::StartedBefore(
      phone_, {kCalendar, kMessaging, kContacts, kTasks, kCalculator, kPictures, kMessaging});
  const json state = phone_.Run("");
  EXPECT_EQ(FrameIcons(state, RecentPluginRect(state)),
            (std::vector<std::string>{ModuleIcon("tmail.exe"), ModuleIcon("pimg.exe"),
                                      ModuleIcon("calc.exe"), ModuleIcon("tasks.exe"),
                                      ModuleIcon("addrbook.exe")}))
      << "five buttons, a program once";
  // One text for five icons: only the selected program is named, and the selection begins on the
  // newest.
  EXPECT_EQ(FrameTexts(state, RecentPluginRect(state)), std::vector<std::string>{"Messaging"})
      << "the selected program's name under the icons";
}

TEST_F(RecentProgramsOnTheStockScheme, LeftAndRightMoveTheSelectionRoundTheList) {
  tstest::StartedBefore(phone_, {kContacts, kMessaging, kCalendar});
  // The list is Calendar, Messaging, Contacts, and each run counts from the Calendar again, not
  // from where the last run ended. Two steps right give Contacts, a third wraps to Calendar, and
  // one step left from the start wraps to Contacts.
  for (const auto& [keys, name] :
       std::vector<std::pair<std::string, std::string>>{{"right", "Messaging"},
                                                        {"right right", "Contacts"},
                                                        {"right right right", "Calendar"},
                                                        {"left", "Contacts"},
                                                        {"left left", "Messaging"}}) {
    const json state = phone_.Run(keys);
    EXPECT_EQ(FrameTexts(state, RecentPluginRect(state)), std::vector<std::string>{name}) << keys;
  }
}

TEST_F(RecentProgramsOnTheStockScheme, ActionStartsTheSelectedProgramWhichThenComesFirst) {
  tstest::StartedBefore(phone_, {kContacts, kMessaging, kCalendar});
  json state = phone_.Run("right action");
  ASSERT_EQ(tstest::WindowKinds(state), (std::vector<std::string>{"program", "home"}));
  EXPECT_EQ(state["windows"][0]["title"], "Messaging");
  // The raw string keeps both backslashes, and JSON parsing turns each pair into one. Comparing
  // the whole array also shows that the history written by StartedBefore does not count as
  // launched.
  EXPECT_EQ(state["launched"], json::parse(R"([{"file": "\\Windows\\tmail.exe", "args": ""}])"));

  // A second run on the same device without keys: the start has to be kept between runs. Messaging
  // moves from second place to first and the other two keep their order.
  state = phone_.Run("");
  EXPECT_EQ(FrameIcons(state, RecentPluginRect(state)),
            (std::vector<std::string>{ModuleIcon("tmail.exe"), ModuleIcon("calendar.exe"),
                                      ModuleIcon("addrbook.exe")}));
}

// The band with a group of kind recent first, and a group of shortcuts.
class RecentGroupInTheBand : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(phone_.init().exit, 0) << phone_.init().err;
    // Recent is the first tab, so "down" alone enters its row, while Main lies one "right"
    // further.
    tstest::WriteBandConfig(phone_, R"(<tabset sort="none" appname="bottom" smallicon="false">)"
                                    R"(<tab caption="Recent" kind="recent"/>)"
                                    R"(<tab caption="Main">)"
                                    R"(<shortcut cmd="file" target="\Windows\calendar.exe"/>)"
                                    R"(<shortcut cmd="file" target="\Windows\tmail.exe"/>)"
                                    R"(</tab></tabset>)");
  }
  PhoneFolder phone_{{"--band"}};
};

TEST_F(RecentGroupInTheBand, ShowsTheListInTheFirstRowAndPassesItLeftRightAndAction) {
  tstest::StartedBefore(phone_, {kContacts, kMessaging, kCalendar});
  json state = phone_.Run("down");
  // The row's rectangle is read once and used again for the later runs, which change only the
  // selection and not the layout.
  const json row = PluginRect(state, "middle", 1);
  EXPECT_EQ(FrameIcons(state, row),
            (std::vector<std::string>{ModuleIcon("calendar.exe"), ModuleIcon("tmail.exe"),
                                      ModuleIcon("addrbook.exe")}));
  EXPECT_EQ(FrameTexts(state, row), std::vector<std::string>{"Calendar"});

  EXPECT_EQ(FrameTexts(phone_.Run("down right"), row), std::vector<std::string>{"Messaging"});
  // One step left from the newest wraps to the oldest, just as on the stock scheme.
  EXPECT_EQ(FrameTexts(phone_.Run("down left"), row), std::vector<std::string>{"Contacts"});

  state = phone_.Run("down right action");
  EXPECT_EQ(state["windows"][0]["title"], "Messaging");
  EXPECT_EQ(state["launched"], json::parse(R"([{"file": "\\Windows\\tmail.exe", "args": ""}])"));
}

TEST_F(RecentGroupInTheBand, AProgramStartedFromTheBandComesFirstInTheRecentGroup) {
  // Main, its row, the calendar, back home, the tab strip, Recent, its row.
  const json state = phone_.Run("right down action back up left down");
  EXPECT_EQ(tstest::WindowKinds(state), std::vector<std::string>{"home"});
  // The test writes no history beforehand, so the calendar can only be here through its start from
  // the band.
  const auto icons = FrameIcons(state, PluginRect(state, "middle", 1));
  // Calling front on an empty vector is undefined, so the test has to stop here if no icon was
  // drawn.
  ASSERT_FALSE(icons.empty());
  EXPECT_EQ(icons.front(), ModuleIcon("calendar.exe"));
}

}  // namespace
