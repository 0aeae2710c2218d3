// Starting programs from outside the home screen's plugins: the Start menu on the left soft key,
// and `tsemu exec`.
#include <gtest/gtest.h>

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
  const json& menu = state["windows"][0];
  EXPECT_EQ(menu["kind"], "menu");
  // A menu without controls has no element 0 to index, so it is reported as an empty list and the
  // caller's comparison fails readably.
  if (menu["controls"].empty()) return {};
  return menu["controls"][0]["items"];
}

TEST_F(StartingPrograms, TheLeftSoftKeyListsTheStartMenuShortcutsWithTheInstaller) {
  const json state = phone_.Run("soft1");
  EXPECT_EQ(WindowKinds(state), (std::vector<std::string>{"menu", "home"}));
  // The order matters as much as the names, because other tests reach entries by counting key
  // presses: TSConfig at index 6 is six downs from the top.
  EXPECT_EQ(MenuEntries(state),
            (std::vector<std::string>{"Calendar", "Contacts", "Internet Explorer", "Messaging",
                                      "Pictures", "Settings", "TSConfig", "Tasks"}));
  EXPECT_EQ(state["windows"][0]["controls"][0]["selection"], 0);
}

TEST_F(StartingPrograms, TheStartMenuStartsThePickedShortcutAndBackClosesIt) {
  // The selection goes 0, 1, 2 and back to 1, which is Contacts.
  const json started = phone_.Run("soft1 down down up action");
  EXPECT_EQ(WindowKinds(started), (std::vector<std::string>{"program", "home"}));
  EXPECT_EQ(started["windows"][0]["title"], "Contacts");

  const json wrapped = phone_.Run("soft1 up");
  EXPECT_EQ(wrapped["windows"][0]["controls"][0]["selection"], 7) << "up from the top wraps";

  for (const char* closing : {"soft1 back", "soft1 soft2", "soft1 soft1"}) {
    EXPECT_EQ(WindowKinds(phone_.Run(closing)), std::vector<std::string>{"home"}) << closing;
  }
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
