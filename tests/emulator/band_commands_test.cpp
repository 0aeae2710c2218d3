// The band's own commands on the phone: its help opens in the phone's viewer, restart brings the
// home screen back from its caches, shutdown switches the phone off until a key.
#include <gtest/gtest.h>

#include "phone_state.h"

namespace {

using nlohmann::json;
using tstest::FrameTexts;
using tstest::PhoneFolder;
using tstest::Shows;
using tstest::WindowKinds;

// One group of commands, and a second group to switch to.
constexpr const char* kCommandBand = R"(<tabset sort="none" smallicon="false">)"
                                     R"(<tab caption="Main">)"
                                     R"(<shortcut cmd="file" target="\Windows\calendar.exe"/>)"
                                     R"(</tab><tab caption="Commands">)"
                                     R"(<shortcut cmd="cmd" target="help"/>)"
                                     R"(<shortcut cmd="cmd" target="restart"/>)"
                                     R"(<shortcut cmd="cmd" target="shutdown"/>)"
                                     R"(</tab></tabset>)";
// From the tab strip: to the commands, into their row, onto the command.
constexpr const char* kToHelp = "right down";
// The first right switches the strip to the second group, down enters its row on the first
// shortcut, and each further right moves one shortcut on, so the counts follow the order of the
// shortcuts in kCommandBand.
constexpr const char* kToRestart = "right down right";
constexpr const char* kToShutdown = "right down right right";

class BandCommands : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so no test drives a phone that was
    // not set up.
    ASSERT_EQ(phone_.init().exit, 0) << phone_.init().err;
    tstest::WriteBandConfig(phone_, kCommandBand);
  }
  PhoneFolder phone_{{"--band"}};
};

TEST_F(BandCommands, HelpOpensTheBandsHelpFileInTheViewer) {
  const json state = phone_.Run(std::string(kToHelp) + " action");
  // The list runs from front to back: the viewer is on top and the home screen is still there
  // behind it.
  ASSERT_EQ(WindowKinds(state), (std::vector<std::string>{"program", "home"}));
  EXPECT_EQ(state["windows"][0]["title"], "Internet Explorer");
  EXPECT_EQ(state["launched"][0]["file"], "\\Windows\\iexplore.exe");
  // The path has a blank in it, so it must reach the viewer within quotes as a single argument.
  EXPECT_EQ(state["launched"][0]["args"], "\"\\Program Files\\Tamsel\\TamselShortcut.htm\"");
  EXPECT_TRUE(Shows(state, "Tamsel Shortcut Help")) << "the page's title";
  EXPECT_TRUE(Shows(state, "Moving around"));
  for (const std::string& text : FrameTexts(state)) {
    EXPECT_EQ(text.find('<'), std::string::npos) << "no markup: " << text;
  }
}

TEST_F(BandCommands, TheViewerScrollsTheHelpALineAtATime) {
  // Each run repeats the whole way from the tab strip, so the three frames differ only by the
  // scrolling keys.
  const json top = phone_.Run(std::string(kToHelp) + " action");
  const json scrolled = phone_.Run(std::string(kToHelp) + " action down down down");
  const json back = phone_.Run(std::string(kToHelp) + " action down down down up up up");
  EXPECT_FALSE(Shows(scrolled, "Tamsel Shortcut Help"));
  EXPECT_NE(FrameTexts(scrolled), FrameTexts(top));
  EXPECT_EQ(FrameTexts(back), FrameTexts(top));
}

TEST_F(BandCommands, TheInstalledHelpIsTheBandsHelpFile) {
  phone_.OnDevice([] {
    std::string installed;
    // A failed ASSERT leaves only the lambda, which is enough to skip the comparison with a text
    // that was not read.
    ASSERT_TRUE(
        platform::files::ReadFile(u"\\Program Files\\Tamsel\\TamselShortcut.htm", installed));
    EXPECT_EQ(installed, tstest::ReadText(TS_HELP_FILE));
  });
}

TEST_F(BandCommands, RestartBringsTheHomeScreenBackFromItsCaches) {
  phone_.InstallProbe();
  phone_.UseScheme(tstest::ProbeScheme(tstest::Probe("P", R"(height="20" selectable="false")") +
                                       tstest::BandElements()));
  // Stops on the restart shortcut without pressing it, which gives the plugin count to compare
  // with.
  const json before = phone_.Run(kToRestart);
  const json after = phone_.Run(std::string(kToRestart) + " action");
  // A single init at the front shows that the probe came back by loading what it had saved, not by
  // being set up anew.
  EXPECT_EQ(tstest::ProbeText(after, "P"), "P:init colours saved loaded saved loaded");
  EXPECT_EQ(after["home"]["plugins"].size(), before["home"]["plugins"].size());
  // The band comes back from its stream with its group set read again: the first group current,
  // the home screen's selection still on the row.
  const json row = tstest::PluginRect(after, "middle", 1);
  // The first group holds one shortcut and the second three, so a lone calendar icon proves which
  // group is current.
  EXPECT_EQ(tstest::FrameIcons(after, row),
            std::vector<std::string>{tstest::ModuleIcon("calendar.exe")});
  EXPECT_TRUE(after["home"]["plugins"][2]["selected"]);
}

TEST_F(BandCommands, RestartEndsEveryProgram) {
  // Here restart is a key of its own, pressed while the calendar started from the first group is
  // open.
  const json state = phone_.Run("down action restart");
  EXPECT_EQ(WindowKinds(state), std::vector<std::string>{"home"});
  // The list records what was started, not what still runs, so the ended calendar stays in it.
  EXPECT_EQ(state["launched"].size(), 1u);
}

TEST_F(BandCommands, ShutdownBlanksTheScreenUntilAKeyThatDoesNothingElse) {
  const json off = phone_.Run(std::string(kToShutdown) + " action");
  EXPECT_EQ(off["power"], "off");
  EXPECT_EQ(off["frame"], json::parse(R"([{"op": "fill", "rect": [0, 0, 240, 320],
                                            "color": "#000000"}])"));
  // Time passing is no key, so a minute later the screen is still off.
  EXPECT_EQ(phone_.Run(std::string(kToShutdown) + " action wait:60")["power"], "off");

  // The frame with shutdown selected but not pressed. If a waking key also reached the home
  // screen, right would move the selection away and action would switch the phone off again.
  const json before = phone_.Run(kToShutdown);
  for (const char* wake : {"right", "action", "text:7"}) {
    const json on = phone_.Run(std::string(kToShutdown) + " action " + wake);
    EXPECT_EQ(on["power"], "on") << wake;
    EXPECT_EQ(on["frame"], before["frame"]) << wake << " only woke the phone";
    EXPECT_EQ(on["launched"], json::array());
  }
}

}  // namespace
