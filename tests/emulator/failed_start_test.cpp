// The shell's message when a start fails, whoever asked for the start: a shortcut of the band or
// an entry of the Start menu whose file is on a storage card taken out, or has no program that
// opens it. The band still counts the start; the message box takes Home and restart like any.
#include <gtest/gtest.h>

#include "phone_state.h"
#include "platform/registry.h"

namespace {

using nlohmann::json;
using tstest::PhoneFolder;
using tstest::WindowKinds;
using Kinds = std::vector<std::string>;

constexpr char16_t kCardFile[] = u"\\Storage Card\\Game.exe";
constexpr char16_t kUnopenedFile[] = u"\\My Documents\\notes.qqq";
constexpr const char* kNotFound =
    R"(Cannot find "\Storage Card\Game.exe". Make sure the path and file name are correct.)";
constexpr const char* kNoProgram = R"(There is no program associated with "notes.qqq".)";

class FailedStart : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(phone_.init().exit, 0) << phone_.init().err;
    tstest::WriteBandConfig(phone_, R"(<tabset sort="none"><tab caption="Main">)"
                                    R"(<shortcut cmd="file" target="\Storage Card\Game.exe"/>)"
                                    R"(<shortcut cmd="file" target="\My Documents\notes.qqq"/>)"
                                    R"(</tab></tabset>)");
    phone_.OnDevice([] {
      const std::u16string programs = u"\\Windows\\Start Menu\\Programs\\";
      ASSERT_TRUE(platform::files::ReplaceFile(kCardFile, "MZ"));
      ASSERT_TRUE(platform::files::ReplaceFile(kUnopenedFile, "notes"));
      ASSERT_TRUE(platform::shell::WriteShortcut(programs + u"Card Game.lnk", {kCardFile, u""}));
      ASSERT_TRUE(platform::shell::WriteShortcut(programs + u"Notes.lnk", {kUnopenedFile, u""}));
    });
  }

  uint32_t ClickCount(const std::u16string& name) const {
    uint32_t count = 0;
    phone_.OnDevice([&] {
      auto counts = platform::registry::Key::Open(platform::registry::Root::CurrentUser,
                                                  u"Software\\Tamsel\\Shortcut\\ClickCount");
      if (counts) counts->GetDword(u"data.Main." + name, count);
    });
    return count;
  }

  PhoneFolder phone_{{"--band"}};
};

TEST_F(FailedStart, TheShellSaysWhyFromTheBandAndFromTheStartMenu) {
  struct Case {
    const char* name;
    std::string keys;
    const char* title;
    const char* text;
  };
  // The card goes out once the band has listed its file, as a person takes it out later; it goes
  // back in at the end, since the device keeps it as it was left.
  const Case cases[] = {
      {"the band, a file on the card", "card:out down action", "Game.exe", kNotFound},
      {"the band, a file nothing opens", "down right action", "notes.qqq", kNoProgram},
      {"the Start menu, a file on the card", "card:out soft1 2", "Card Game", kNotFound},
      {"the Start menu, a file nothing opens", "soft1 6", "Notes", kNoProgram},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const json state = phone_.Run(c.keys + " card:in");
    ASSERT_EQ(WindowKinds(state), (Kinds{"messagebox", "home"}));
    const json& box = state["windows"][0];
    EXPECT_EQ(box["title"], c.title);
    EXPECT_EQ(box["text"], c.text);
    EXPECT_EQ(box["softkeys"], json::array({"OK"}));
    EXPECT_EQ(state["launched"], json::array());
    EXPECT_EQ(WindowKinds(phone_.Run(c.keys + " action card:in")), Kinds{"home"}) << "OK ends it";
  }
  EXPECT_EQ(ClickCount(u"Game.exe"), 2u) << "the band counted both starts";
  EXPECT_EQ(ClickCount(u"notes.qqq"), 2u);
}

TEST_F(FailedStart, TheMessageTakesHomeAndRestartAndTheBandHasItsKeysAgain) {
  for (const char* key : {"home", "restart"}) {
    const std::string keys = std::string("down right action ") + key;
    EXPECT_EQ(WindowKinds(phone_.Run(keys)), Kinds{"home"}) << key;
    EXPECT_EQ(WindowKinds(phone_.Run(keys + " action")), (Kinds{"messagebox", "home"}))
        << key << ": the band took the action key";
  }
}

}  // namespace
