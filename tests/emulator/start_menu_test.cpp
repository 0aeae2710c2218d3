// Starting programs from outside the home screen's plugins: the Start menu on the left soft key,
// and `tsemu exec`.
#include <gtest/gtest.h>

#include <algorithm>

#include "phone_state.h"

namespace {

using nlohmann::json;
using tstest::PhoneFolder;
using tstest::RunTsemu;
using tstest::WindowKinds;

// Exec runs a program by its device path in a tsemu process of its own, while the other tests
// press keys through phone_.Run; both end in a JSON state whose windows are listed front to back.
// A failed init in SetUp ends the test before its body runs.
class StartingPrograms : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(phone_.init().exit, 0) << phone_.init().err; }

  // Runs `tsemu exec` with the path and the keys; the exit and the --state.
  std::pair<tstest::ProcessResult, json> Exec(const std::string& path, const std::string& keys) {
    // The name is the same on every call, so a state left by an earlier Exec is removed first;
    // otherwise a run that writes none would appear to have succeeded.
    const auto stateFile = phone_.scratch() / "exec.json";
    std::filesystem::remove(stateFile);
    const auto result = RunTsemu(
        {"exec", phone_.device().string(), path, "--keys", keys, "--state", stateFile.string()});
    // With exceptions off, a missing or malformed state comes back as a discarded value instead of
    // throwing, which lets a test check that no state was written.
    return {result, json::parse(tstest::ReadText(stateFile), nullptr, false)};
  }

  PhoneFolder phone_;
};

TEST_F(StartingPrograms, ExecStartsTheProgramOverTheHomeScreenAndTheKeysGoToIt) {
  const auto [opened, openState] = Exec("\\Windows\\calendar.exe", "");
  ASSERT_EQ(opened.exit, 0) << opened.err;
  EXPECT_EQ(WindowKinds(openState), (std::vector<std::string>{"program", "home"}));
  EXPECT_EQ(openState["windows"][0]["title"], "Calendar");

  const auto [closed, closedState] = Exec("\\Windows\\calendar.exe", "back");
  ASSERT_EQ(closed.exit, 0) << closed.err;
  EXPECT_EQ(WindowKinds(closedState), std::vector<std::string>{"home"});
}

TEST_F(StartingPrograms, ExecOfAFileTheShellCannotStartFailsWithoutAState) {
  // The second path is a folder, not a file. Exit code 1 is required exactly, since RunTsemu
  // reports -1 when the process did not exit normally.
  for (const char* path : {"\\Windows\\nothing.exe", "\\Windows\\Start Menu"}) {
    const auto [result, state] = Exec(path, "");
    EXPECT_EQ(result.exit, 1) << path;
    EXPECT_NE(result.err.find(std::string("cannot start ") + path), std::string::npos)
        << result.err;
    EXPECT_TRUE(state.is_discarded()) << path;
  }
}

std::vector<std::string> MenuEntries(const json& state) {
  std::vector<std::string> entries;
  for (const auto& item : state["windows"][0]["items"]) entries.push_back(item["text"]);
  return entries;
}

std::string Highlighted(const json& state) {
  for (const auto& item : state["windows"][0]["items"]) {
    if (item["highlighted"]) return item["text"];
  }
  return "";
}

const std::vector<std::string> kTopEntries = {
    "Calendar", "Contacts", "Internet Explorer", "Messaging", "Pictures", "Settings",
    "TSConfig", "Tasks",    "Accessories",       "Games"};

// At every screen size: the entries with their icons and the number keys of the first nine, the
// folders last, and soft keys that say what they do.
TEST(StartMenuScreens, EveryEntryShowsItsNumberIconAndNameAboveTheMenusOwnSoftKeys) {
  for (const char* screen : {"176x220", "240x320", "320x240"}) {
    SCOPED_TRACE(screen);
    PhoneFolder phone({"--screen", screen});
    ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
    const json state = phone.Run("soft1");
    ASSERT_EQ(WindowKinds(state), (std::vector<std::string>{"menu", "home"}));
    const json& menu = state["windows"][0];
    EXPECT_EQ(menu["title"], "Start");
    EXPECT_EQ(menu["softkeys"], json::parse(R"(["Select", "Back"])"));
    EXPECT_EQ(MenuEntries(state), kTopEntries);
    EXPECT_EQ(Highlighted(state), "Calendar");
    EXPECT_EQ(menu["items"][0]["icon"], "\\Windows\\calendar.exe,1") << "the target's own icon";
    EXPECT_EQ(menu["items"][8]["icon"], "theme:places/folder");

    // What the menu drew over the home screen, from its title on.
    const std::vector<std::string> drawn = tstest::FrameTexts(state);
    const std::vector<std::string> texts(std::find(drawn.rbegin(), drawn.rend(), "Start").base(),
                                         drawn.end());
    for (const char* number : {"1", "2", "3", "4", "5", "6", "7", "8", "9"}) {
      EXPECT_EQ(std::count(texts.begin(), texts.end(), number), 1) << number;
    }
    EXPECT_EQ(std::vector<std::string>(texts.end() - 2, texts.end()),
              (std::vector<std::string>{"Select", "Back"}));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Contacts"), 1) << "the entry, no soft key";
    EXPECT_GE(tstest::FrameIcons(state).size(), 9u);

    // Scrolled to the last entry, which has no number; the first rows may leave the screen.
    const json wrapped = phone.Run("soft1 up");
    EXPECT_EQ(Highlighted(wrapped), "Games") << "up from the top wraps";
    EXPECT_TRUE(tstest::Shows(wrapped, "Games"));
  }
}

TEST_F(StartingPrograms, TheStartMenuStartsTheSelectedOrNumberedEntry) {
  struct Case {
    const char* keys;
    const char* program;
  };
  const Case cases[] = {
      {"soft1 down down up action", "Contacts"},  // action
      {"soft1 down soft1", "Contacts"},           // Select
      {"soft1 4", "Messaging"},                   // its number
      {"soft1 9 1", "Calculator"},                // into Accessories, its number
      {"soft1 up action down soft1", "Solitaire"},
  };
  for (const Case& c : cases) {
    const json state = phone_.Run(c.keys);
    EXPECT_EQ(WindowKinds(state), (std::vector<std::string>{"program", "home"})) << c.keys;
    EXPECT_EQ(state["windows"][0]["title"], c.program) << c.keys;
  }
}

// Folders open in place; Back (the key or the soft key) goes up one level with the folder still
// selected, and from the top closes the menu.
TEST_F(StartingPrograms, FoldersOpenInPlaceAndBackGoesUpOneLevelThenCloses) {
  const json accessories = phone_.Run("soft1 9");
  EXPECT_EQ(accessories["windows"][0]["title"], "Accessories");
  EXPECT_EQ(MenuEntries(accessories), (std::vector<std::string>{"Calculator", "Windows Media"}));
  EXPECT_EQ(accessories["windows"][0]["softkeys"], json::parse(R"(["Select", "Back"])"));

  for (const char* back : {"back", "soft2"}) {
    const std::string keys = std::string("soft1 up action ") + back;
    const json up = phone_.Run(keys);
    EXPECT_EQ(up["windows"][0]["title"], "Start") << keys;
    EXPECT_EQ(Highlighted(up), "Games") << keys;
    EXPECT_EQ(WindowKinds(phone_.Run(keys + " " + back)), std::vector<std::string>{"home"}) << keys;
  }
  EXPECT_EQ(WindowKinds(phone_.Run("soft1 home")), std::vector<std::string>{"home"});
}

TEST_F(StartingPrograms, AnEmptyFolderSaysSoAndHasNothingToSelect) {
  phone_.OnDevice([] {
    ASSERT_TRUE(platform::files::CreateDirectory(u"\\Windows\\Start Menu\\Programs\\Office"));
  });
  const json empty = phone_.Run("soft1 up");
  ASSERT_EQ(Highlighted(empty), "Office");
  const json opened = phone_.Run("soft1 up action");
  EXPECT_EQ(opened["windows"][0]["title"], "Office");
  EXPECT_TRUE(opened["windows"][0]["items"].empty());
  EXPECT_TRUE(tstest::Shows(opened, "This folder is empty."));
  EXPECT_EQ(opened["windows"][0]["softkeys"], json::parse(R"(["", "Back"])"));
  const json pressed = phone_.Run("soft1 up action soft1 action 1");
  EXPECT_EQ(WindowKinds(pressed), (std::vector<std::string>{"menu", "home"}));
  EXPECT_EQ(pressed["windows"][0]["title"], "Office") << "no key with no label did anything";
}

// A person's way to the band: Start, TSConfig, Apply on the scheme it offers; the home screen
// follows the scheme the installer makes active while the installer is still open.
TEST_F(StartingPrograms, TheHomeScreenShowsTheBandOnceTSConfigFromTheStartMenuApplies) {
  const json state = phone_.Run("soft1 down down down down down down action soft1");
  ASSERT_EQ(WindowKinds(state), (std::vector<std::string>{"messagebox", "dialog", "home"}));
  EXPECT_EQ(state["home"]["scheme"], "\\Application Data\\Home\\TShortcut.home.xml");
  const std::string band = platform::text::ToUtf8(TAMSEL_PLUGIN_CLSID_TEXT);
  int bandPlugins = 0;
  // Each comparison adds 1 or 0, so the sum counts the plugins whose clsid text matches exactly,
  // letter case included.
  for (const auto& plugin : state["home"]["plugins"]) bandPlugins += plugin["clsid"] == band;
  EXPECT_EQ(bandPlugins, 11);
}

}  // namespace
