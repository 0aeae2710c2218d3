// The phone's own keys work at any moment: Home leaves every program as it is and shows the home
// screen, a program started again comes back as it was, restart ends every program, the home
// screen's soft keys both do something, and applying a scheme again shows at once.
#include <gtest/gtest.h>

#include "phone_state.h"

namespace {

using nlohmann::json;
using tstest::FrameTexts;
using tstest::PhoneFolder;
using tstest::WindowKinds;
using Kinds = std::vector<std::string>;

// Start, down to TSConfig (the seventh entry), action.
constexpr const char* kStartTSConfig = "soft1 down down down down down down action ";
constexpr const char* kStartInternetExplorer = "soft1 down down action ";
constexpr const char* kHelpFile = "\\Program Files\\Tamsel\\TamselShortcut.htm";

class PhoneKeys : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(phone_.init().exit, 0) << phone_.init().err; }

  json Exec(const std::string& path, const std::string& args, const std::string& keys) const {
    const auto stateFile = phone_.scratch() / "exec.json";
    const auto result = tstest::RunTsemu({"exec", phone_.device().string(), path, args, "--keys",
                                          keys, "--state", stateFile.string()});
    EXPECT_EQ(result.exit, 0) << result.err;
    return json::parse(tstest::ReadText(stateFile));
  }

  // What the front program drew over the home screen: the texts after the home screen's last one,
  // the label of its right soft key.
  static std::vector<std::string> ProgramTexts(const json& state) {
    const std::vector<std::string> texts = FrameTexts(state);
    const auto homeEnd = std::find(texts.rbegin(), texts.rend(), "Contacts");
    return {homeEnd.base(), texts.end()};
  }

  static int ListSelection(const json& state) {
    for (const auto& control : state["windows"][0]["controls"]) {
      if (control["class"] == "listbox") return control["selection"];
    }
    return -1;
  }

  PhoneFolder phone_;
};

TEST_F(PhoneKeys, HomeLeavesAProgramAsItIsAndStartingItAgainBringsItBack) {
  const json scrolled = Exec("\\Windows\\iexplore.exe", kHelpFile, "down down down");
  const json home = Exec("\\Windows\\iexplore.exe", kHelpFile, "down down down home");
  EXPECT_EQ(WindowKinds(home), (Kinds{"home", "program"}));
  EXPECT_EQ(home["windows"][0]["softkeys"], json::parse(R"(["Start", "Contacts"])"));

  const json again = Exec("\\Windows\\iexplore.exe", kHelpFile,
                          std::string("down down down home ") + kStartInternetExplorer);
  EXPECT_EQ(WindowKinds(again), (Kinds{"program", "home"})) << "one window, not a second";
  EXPECT_EQ(ProgramTexts(again), ProgramTexts(scrolled));
  EXPECT_NE(ProgramTexts(again), ProgramTexts(Exec("\\Windows\\iexplore.exe", kHelpFile, "")));
}

TEST_F(PhoneKeys, HomeLeavesTSConfigAndItsMessageBoxOpenAndTheHomeScreenTakesTheKeys) {
  const json moved = phone_.Run(std::string(kStartTSConfig) + "down");
  ASSERT_EQ(WindowKinds(moved), (Kinds{"dialog", "home"}));
  const int row = ListSelection(moved);

  const json home = phone_.Run(std::string(kStartTSConfig) + "down home soft1");
  EXPECT_EQ(WindowKinds(home), (Kinds{"menu", "home", "dialog"})) << "Start opened the menu";

  const json back = phone_.Run(std::string(kStartTSConfig) + "down home " + kStartTSConfig);
  EXPECT_EQ(WindowKinds(back), (Kinds{"dialog", "home"}));
  EXPECT_EQ(ListSelection(back), row) << "TSConfig as it was left";

  // Apply's answer is a message box of TSConfig's; Home leaves it too.
  const std::string applied = std::string(kStartTSConfig) + "soft1 ";
  EXPECT_EQ(WindowKinds(phone_.Run(applied + "home")), (Kinds{"home", "messagebox", "dialog"}));
  EXPECT_EQ(WindowKinds(phone_.Run(applied + "home " + kStartTSConfig)),
            (Kinds{"messagebox", "dialog", "home"}));
  EXPECT_EQ(WindowKinds(phone_.Run(applied + "home " + kStartTSConfig + "action")), (Kinds{"home"}))
      << "the answer taken, TSConfig ends";
}

// Started from the band, TSConfig runs once the band's action is over, so the band takes keys
// again while TSConfig waits behind the home screen.
TEST_F(PhoneKeys, HomeFromTSConfigStartedByTheBandGivesTheBandItsKeys) {
  PhoneFolder phone({"--band"});
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  tstest::WriteBandConfig(phone,
                          R"(<tabset sort="none"><tab caption="Main">)"
                          R"(<shortcut cmd="file" target="\Program Files\Tamsel\TSConfig.exe"/>)"
                          R"(<shortcut cmd="file" target="\Windows\calendar.exe"/>)"
                          R"(</tab></tabset>)");
  const json started = phone.Run("down action");
  ASSERT_EQ(WindowKinds(started), (Kinds{"dialog", "home"}));
  EXPECT_EQ(started["windows"][0]["title"], "Tamsel Shortcut Config");

  const json moved = phone.Run("down action home right action");
  EXPECT_EQ(WindowKinds(moved), (Kinds{"program", "home", "dialog"}));
  EXPECT_EQ(moved["windows"][0]["title"], "Calendar");
}

// The band's question before a start is the home screen's own: Home and restart answer it No.
TEST_F(PhoneKeys, HomeAndRestartDeclineTheBandsQuestionBeforeAStart) {
  PhoneFolder phone({"--band"});
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  tstest::WriteBandConfig(phone, R"(<tabset><tab caption="Main">)"
                                 R"(<shortcut cmd="file" target="\Windows\calendar.exe" )"
                                 R"(confirm="true"/></tab></tabset>)");
  ASSERT_EQ(WindowKinds(phone.Run("down action")), (Kinds{"messagebox", "home"}));
  for (const char* key : {"home", "restart"}) {
    const json state = phone.Run(std::string("down action ") + key);
    EXPECT_EQ(WindowKinds(state), (Kinds{"home"})) << key;
    EXPECT_EQ(state["launched"], json::array()) << key;
  }
  phone.OnDevice([] {
    auto counts = platform::registry::Key::Open(platform::registry::Root::CurrentUser,
                                                u"Software\\Tamsel\\Shortcut\\ClickCount");
    uint32_t count = 0;
    EXPECT_FALSE(counts && counts->GetDword(u"data.Main.calendar.exe", count) ==
                               platform::registry::Status::Ok)
        << "nothing was counted";
  });
}

TEST_F(PhoneKeys, RestartEndsTSConfigWithoutApplyingAndItStartsAgainAfterwards) {
  const json before = phone_.Run("");
  const json restarted = phone_.Run(std::string(kStartTSConfig) + "down restart");
  EXPECT_EQ(WindowKinds(restarted), (Kinds{"home"}));
  EXPECT_EQ(restarted["home"]["scheme"], before["home"]["scheme"]);
  EXPECT_EQ(WindowKinds(phone_.Run(std::string(kStartTSConfig) + "restart " + kStartTSConfig)),
            (Kinds{"dialog", "home"}));
}

TEST_F(PhoneKeys, TheRightSoftKeyOfTheHomeScreenOpensContacts) {
  const json state = phone_.Run("soft2");
  ASSERT_EQ(WindowKinds(state), (Kinds{"program", "home"}));
  EXPECT_EQ(state["windows"][0]["title"], "Contacts");
  EXPECT_EQ(state["launched"], json::parse(R"([{"file": "\\Windows\\addrbook.exe", "args": ""}])"));
  EXPECT_EQ(WindowKinds(phone_.Run("soft2 soft1")), (Kinds{"home"})) << "its Done ends it";
}

// TSConfig over its own scheme writes an empty value and then the same path: the home screen
// shows the newly generated scheme at once.
TEST_F(PhoneKeys, ApplyingTheActiveSchemeAgainChangesTheHomeScreenAtOnce) {
  const json first = phone_.Run(std::string(kStartTSConfig) + "soft1 action");
  ASSERT_EQ(first["home"]["scheme"], "\\Application Data\\Home\\TShortcut.home.xml");
  ASSERT_EQ(first["frame"][0]["color"], "#FFFFFF") << "the band on Classic";

  const json listed = phone_.Run(kStartTSConfig);
  const auto& items = listed["windows"][0]["controls"][1]["items"];
  const auto agenda = std::find(items.begin(), items.end(), "Agenda");
  ASSERT_NE(agenda, items.end()) << listed["windows"][0].dump();
  std::string downs;
  for (auto at = items.begin(); at != agenda; ++at) downs += "down ";
  const json state = phone_.Run(std::string(kStartTSConfig) + downs + "soft1 action");
  EXPECT_EQ(WindowKinds(state), (Kinds{"home"}));
  EXPECT_EQ(state["frame"][0]["color"], "#F4EEE0") << "the band on Agenda";
}

}  // namespace
