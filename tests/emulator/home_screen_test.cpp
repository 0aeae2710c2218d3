// The home screen as tsemu runs it, with probe plugins that show what reached them.
#include <gtest/gtest.h>

#include "phone_folder.h"

namespace {

using nlohmann::json;
using tstest::PhoneFolder;
using tstest::Probe;
using tstest::ProbeScheme;
using tstest::ProbeText;

// Runs tsemu on a temporary phone with chosen schemes and keys, then reads the state it leaves
// behind: windows, plugins and drawing operations. Each probe plugin paints a log of the calls it
// received, so one text comparison checks both which calls came and in what order. SetUp must
// register the probe before a test runs a scheme that uses it. The helpers below pick the
// selection flags and fills out of that state.
class HomeScreen : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(phone_.init().exit, 0) << phone_.init().err;
    phone_.InstallProbe();
  }

  PhoneFolder phone_;
};

const json& PluginAt(const json& state, size_t i) { return state["home"]["plugins"][i]; }

std::vector<bool> Selected(const json& state) {
  std::vector<bool> selected;
  for (const auto& plugin : state["home"]["plugins"]) selected.push_back(plugin["selected"]);
  return selected;
}

// The colours of the fills of one rectangle, in frame order.
std::vector<std::string> Fills(const json& state, const json& rect) {
  std::vector<std::string> colours;
  for (const auto& op : state["frame"]) {
    if (op["op"] == "fill" && op["rect"] == rect) colours.push_back(op["color"]);
  }
  return colours;
}

TEST_F(HomeScreen, StacksPluginsByTheirHeightsBelowTheStatusBarAndSkipsUnknownClasses) {
  // Of five elements three survive: a class that is not registered and one that is no class id at
  // all are dropped and take no room. A ends at 20 + 30 = 50, B adds nothing, so C runs from 50 to
  // 50 + 45 = 95.
  phone_.UseScheme(ProbeScheme(
      Probe("A", R"(height="30")") + Probe("B", R"(height="0")") +
      R"(<plugin clsid="{00000000-0000-0000-0000-0000000000AB}" height="50"/>)" +
      R"(<plugin clsid="not a class"/>)" + Probe("C", R"(height="45" pos="middle" index="3")")));
  const json state = phone_.Run("");
  EXPECT_EQ(state["home"]["scheme"], "\\Application Data\\Home\\Probe.home.xml");
  const json& plugins = state["home"]["plugins"];
  ASSERT_EQ(plugins.size(), 3u);
  EXPECT_EQ(plugins[0]["rect"], json::parse("[0, 20, 240, 50]"));
  EXPECT_EQ(plugins[1]["rect"], json::parse("[0, 50, 240, 50]"));
  EXPECT_EQ(plugins[2]["rect"], json::parse("[0, 50, 240, 95]"));
  EXPECT_EQ(plugins[2]["clsid"], PROBE_PLUGIN_CLSID);
  EXPECT_EQ(plugins[2]["pos"], "middle");
  EXPECT_EQ(plugins[2]["index"], 3);
  EXPECT_EQ(ProbeText(state, "B"), "") << "a plugin without height is not painted";
  EXPECT_EQ(state["windows"][0]["kind"], "home");
  EXPECT_EQ(state["windows"][0]["softkeys"], json::parse(R"(["Start", "Contacts"])"));
}

// Every plugin comes from its cache: the home screen initialises it, caches it and restores it
// before it shows anything.
TEST_F(HomeScreen, UpAndDownMoveTheSelectionOverSelectablePluginsOnly) {
  phone_.UseScheme(ProbeScheme(Probe("A") + Probe("B", R"(selectable="false")") + Probe("C")));

  // A run begins with freshly initialised plugins and the first one selected, so each key string
  // below counts from A and not from where the run before it stopped.
  json state = phone_.Run("");
  EXPECT_EQ(Selected(state), (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(PluginAt(state, 1)["selectable"]);
  EXPECT_EQ(ProbeText(state, "A"), "A*:init colours saved loaded gained");

  // One press passes over B and lands on C. A logs "lost" and C "gained", while B, which cannot be
  // selected, hears of neither.
  state = phone_.Run("down");
  EXPECT_EQ(Selected(state), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(ProbeText(state, "A"), "A:init colours saved loaded gained lost");
  EXPECT_EQ(ProbeText(state, "B"), "B:init colours saved loaded");
  EXPECT_EQ(ProbeText(state, "C"), "C*:init colours saved loaded gained");
  // Order matters here: the home screen fills #112233 first and the probe's own #808080 comes
  // after it. A is no longer selected and has just its own fill.
  EXPECT_EQ(Fills(state, PluginAt(state, 2)["rect"]),
            (std::vector<std::string>{"#112233", "#808080"}))
      << "the selected plugin paints over the scheme's highlight";
  EXPECT_EQ(Fills(state, PluginAt(state, 0)["rect"]), (std::vector<std::string>{"#808080"}));

  // The second press finds no selectable plugin below C. The log must not grow either: a repeated
  // "gained" would mean the plugin was told of a change that did not happen.
  state = phone_.Run("down down");
  EXPECT_EQ(Selected(state), (std::vector<bool>{false, false, true})) << "the last one stays";
  EXPECT_EQ(ProbeText(state, "C"), "C*:init colours saved loaded gained");

  // The first up returns to A past B and the second has nowhere to go, so A logs a single "lost
  // gained" pair.
  state = phone_.Run("down up up");
  EXPECT_EQ(Selected(state), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(ProbeText(state, "A"), "A*:init colours saved loaded gained lost gained");
}

TEST_F(HomeScreen, LeftRightAndActionGoToTheSelectedPluginOnly) {
  phone_.UseScheme(ProbeScheme(Probe("A") + Probe("C")));
  // 39 and 37 are the virtual key codes of right and left. The soft key, the digit and back leave
  // no trace in the log of C, and A has nothing after "lost".
  const json state = phone_.Run("down right left action soft1 5 back");
  EXPECT_EQ(ProbeText(state, "A"), "A:init colours saved loaded gained lost");
  EXPECT_EQ(ProbeText(state, "C"), "C*:init colours saved loaded gained key39 key37 action");
}

TEST_F(HomeScreen, AMessageBoxAPluginOpensTakesTheNextKeysAndStaysOpenWhenTheyRunOut) {
  phone_.UseScheme(ProbeScheme(Probe("A", R"(ask="Sure?")") + Probe("C")));
  // The keys run out with the box still open. Windows are listed from the front, so the box is 0
  // and the home screen 1.
  json state = phone_.Run("action");
  ASSERT_EQ(state["windows"].size(), 2u);
  EXPECT_EQ(state["windows"][0]["kind"], "messagebox");
  EXPECT_EQ(state["windows"][0]["text"], "Sure?");
  EXPECT_EQ(state["windows"][1]["kind"], "home");
  EXPECT_EQ(ProbeText(state, "A"), "")
      << "no plugin is painted while a call of one of them is still running";

  // The first action opens the box and back closes it, which the probe logs as answer7, the value
  // of IDNO. Down and the last action then go to the home screen, so C gets an action of its own.
  state = phone_.Run("action back down action");
  ASSERT_EQ(state["windows"].size(), 1u);
  EXPECT_EQ(ProbeText(state, "A"), "A:init colours saved loaded gained action answer7 lost");
  EXPECT_EQ(ProbeText(state, "C"), "C*:init colours saved loaded gained action")
      << "the keys after the answer reach the home screen again";
}

TEST_F(HomeScreen, AHeightChangeAnnouncedByAPluginMovesThePluginsBelowIt) {
  phone_.UseScheme(ProbeScheme(Probe("A", R"(height="30" grow="10")") + Probe("C")));
  // Each action adds 10 to A: 30 + 10 + 10 = 50, so it ends at 20 + 50 = 70. C keeps its height of
  // 30 and moves down to 70..100.
  const json state = phone_.Run("action action");
  EXPECT_EQ(PluginAt(state, 0)["rect"], json::parse("[0, 20, 240, 70]"));
  EXPECT_EQ(PluginAt(state, 1)["rect"], json::parse("[0, 70, 240, 100]"));
}

TEST_F(HomeScreen, ResolvesColourTextsFromTheSchemeAndLeavesUnknownOnesAlone) {
  phone_.UseScheme(ProbeScheme(Probe("A", R"(color="COLOR_HOMEHIGHLIGHT")") +
                               Probe("B", R"(color="color_hometext")") +
                               Probe("C", R"(color="#a0B0c0")") + Probe("D", R"(color="mauve")")));
  const json state = phone_.Run("");
  // Keyed by rectangle, so a later fill replaces an earlier one. That matters for A, which is
  // selected: the scheme's highlight is filled first and the probe's colour is the one kept. The
  // keys have no spaces because dump() writes compact JSON.
  std::map<std::string, std::string> fills;
  for (const auto& op : state["frame"]) {
    if (op["op"] == "fill") fills[op["rect"].dump()] = op["color"];
  }
  EXPECT_EQ(fills["[0,20,240,50]"], "#F0F0F0") << "a highlight is the background, not the selection";
  EXPECT_EQ(fills["[0,50,240,80]"], "#101010");
  EXPECT_EQ(fills["[0,80,240,110]"], "#A0B0C0");
  // Uses count, since the [] of a map would insert an empty entry for D and so hide that nothing
  // was filled.
  EXPECT_EQ(fills.count("[0,110,240,140]"), 0u) << "an unknown text leaves the plugin no colour";
  EXPECT_EQ(fills["[0,0,240,320]"], "#F0F0F0") << "the background is the scheme's";
}

TEST_F(HomeScreen, RestartBringsThePluginsBackFromTheirStreamsWithTheSelection) {
  phone_.UseScheme(ProbeScheme(Probe("A") + Probe("C", R"(height="40")")));
  // The restart comes between two keys to C, so the log shows what was carried over.
  const json state = phone_.Run("down right restart left");
  EXPECT_EQ(Selected(state), (std::vector<bool>{false, true}));
  // There is no second "init": the log itself travels through the stream, and the events after the
  // restart are appended to it. A is not selected, so it ends at "loaded".
  EXPECT_EQ(ProbeText(state, "A"), "A:init colours saved loaded gained lost saved loaded");
  // C gains the selection again after loading, and key39 from before the restart stands ahead of
  // key37 from after it.
  EXPECT_EQ(ProbeText(state, "C"),
            "C*:init colours saved loaded gained key39 saved loaded gained key37");
  EXPECT_EQ(PluginAt(state, 1)["rect"], json::parse("[0, 50, 240, 90]"));
}

TEST_F(HomeScreen, ShowsTheStockDateAndTimeWithTheDeviceClock) {
  phone_.OnDevice([] { PhoneFolder::SetSchemeValue(u""); });
  json state = phone_.Run("");
  EXPECT_EQ(state["home"]["scheme"], "") << "no scheme set: the built-in default";
  ASSERT_FALSE(state["home"]["plugins"].empty());
  EXPECT_EQ(PluginAt(state, 0)["clsid"], "{837FC251-FE69-43ad-84E0-EBCEDEBA0884}");
  // A rectangle is left, top, right, bottom. A bottom beyond 20, where the status bar ends, proves
  // that the plugin has a height.
  EXPECT_GT(PluginAt(state, 0)["rect"][3].get<int>(), 20);
  auto texts = [](const json& frame) {
    std::vector<std::string> all;
    for (const auto& op : frame) {
      if (op["op"] == "text") all.push_back(op["text"]);
    }
    return all;
  };
  auto shows = [&](const json& s, const char* text) {
    const auto all = texts(s["frame"]);
    return std::count(all.begin(), all.end(), text);
  };
  EXPECT_EQ(shows(state, "Wednesday, June 1, 2005"), 1);
  EXPECT_EQ(shows(state, "9:00"), 2) << "in the plugin and in the status bar";

  // 13:45:00 plus a wait of 60 seconds gives 13:46, which both the plugin and the status bar must
  // show after the restart.
  state = phone_.Run("clock:2006-01-02T13:45:00 wait:60 restart");
  EXPECT_EQ(shows(state, "Monday, January 2, 2006"), 1);
  EXPECT_EQ(shows(state, "13:46"), 2);
}

TEST_F(HomeScreen, FallsBackToTheDefaultSchemeWhenTheActiveOneCannotBeRead) {
  phone_.OnDevice([] { PhoneFolder::SetSchemeValue(u"\\Windows\\missing.home.xml"); });
  const json state = phone_.Run("");
  // The state reports the empty name of the built-in default, not the path that failed.
  EXPECT_EQ(state["home"]["scheme"], "");
  ASSERT_FALSE(state["home"]["plugins"].empty());
  EXPECT_EQ(PluginAt(state, 0)["clsid"], "{837FC251-FE69-43ad-84E0-EBCEDEBA0884}");
}

TEST_F(HomeScreen, LoadsItsPluginsAgainWhenTheActiveSchemeChangesWhileItRuns) {
  constexpr std::u16string_view kSecond = u"\\Application Data\\Home\\Second.home.xml";
  // The second scheme has to exist before the run, because the switch to it happens inside tsemu.
  phone_.OnDevice(
      [&] { ASSERT_TRUE(platform::files::ReplaceFile(kSecond, ProbeScheme(Probe("B")))); });
  struct Case {
    std::string setScheme;
    std::string shownScheme;
    std::string probe;  // the probe the new scheme shows; empty for none
  };
  for (const Case& change : {Case{"\\Application Data\\Home\\Second.home.xml",
                                  "\\Application Data\\Home\\Second.home.xml", "B"},
                             Case{"", "", ""}}) {
    // Makes the probe's scheme active again on each pass, since the action of the pass before has
    // switched the phone to another one.
    phone_.UseScheme(ProbeScheme(Probe("A", "set-scheme=\"" + change.setScheme + "\"")));
    const json state = phone_.Run("action");
    EXPECT_EQ(state["home"]["scheme"], change.shownScheme);
    EXPECT_EQ(ProbeText(state, "A"), "");
    if (change.probe.empty()) {
      for (const auto& plugin : state["home"]["plugins"]) {
        EXPECT_NE(plugin["clsid"], PROBE_PLUGIN_CLSID);
      }
      // Without this an empty plugin list would pass the loop above unnoticed.
      EXPECT_FALSE(state["home"]["plugins"].empty()) << "the stock default scheme";
    } else {
      EXPECT_NE(ProbeText(state, change.probe).find(":init"), std::string::npos)
          << "a new plugin object, started from the new scheme";
    }
  }
}

TEST(HomeScreenShot, IsAPngOfTheScreenSize) {
  PhoneFolder phone({"--screen", "320x240"});
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  const auto shot = phone.scratch() / "shot.png";
  const auto run = tstest::RunTsemu({"run", phone.device().string(), "--shot", shot.string()});
  ASSERT_EQ(run.exit, 0) << run.err;
  const std::string png = tstest::ReadText(shot);
  // Width and height can be read only from 24 bytes on: 8 of signature, 4 of chunk length, 4 of
  // chunk type, then 4 for each number, at offsets 16 and 20.
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // PNG numbers are big-endian. The cast keeps a byte of 0x80 or more from being sign-extended
  // where char is signed. For 320 the bytes are 00 00 01 40, and 1 << 8 | 0x40 gives 320.
  auto number = [&](size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(png[at + i]);
    return value;
  };
  EXPECT_EQ(number(16), 320u);
  EXPECT_EQ(number(20), 240u);
}

}  // namespace
