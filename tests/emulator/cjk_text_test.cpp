// Chinese group captions and shortcut names are drawn with real glyphs, not boxes, on the home
// screen and in the settings; --state counts the characters that no font could draw, and gives
// the size each text needed.
#include <gtest/gtest.h>

#include <string>

#include "phone_state.h"

namespace {

using nlohmann::json;

constexpr const char* kCaption = "常用工具";
constexpr const char* kName = "日程安排.txt";
// A private-use character of the last plane, which no installed font has.
constexpr const char* kUndrawable = "Box\U0010FFFD";

class CjkText : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(phone_.init().exit, 0) << phone_.init().err;
    phone_.OnDevice([] {
      ASSERT_TRUE(platform::files::ReplaceFile(u"\\My Documents\\日程安排.txt", "notes"));
    });
    tstest::WriteBandConfig(
        phone_, std::string("<tabset sort=\"none\" appname=\"bottom\">") + "<tab caption=\"" +
                    kCaption + "\"><shortcut cmd=\"file\" target=\"\\My Documents\\" + kName +
                    "\"/><shortcut cmd=\"cmd\" target=\"option\"/></tab><tab caption=\"" +
                    kUndrawable + "\"/></tabset>");
  }

  // The text op that drew the text; null when none did.
  static json Drawn(const json& state, const std::string& text) {
    for (const json& op : state["frame"]) {
      if (op["op"] == "text" && op["text"] == text) return op;
    }
    return nullptr;
  }

  static void ExpectRealGlyphs(const json& state, const std::string& text) {
    const json op = Drawn(state, text);
    ASSERT_FALSE(op.is_null()) << text << " is not drawn";
    EXPECT_EQ(op.value("missingGlyphs", 0), 0) << text;
    // The size it needed is recorded, and it was given room for it.
    const json& rect = op["rect"];
    ASSERT_EQ(op["needed"].size(), 2u);
    EXPECT_GT(op["needed"][0], 0);
    EXPECT_LE(op["needed"][0], rect[2].get<int>() - rect[0].get<int>()) << text;
    EXPECT_LE(op["needed"][1], rect[3].get<int>() - rect[1].get<int>()) << text;
  }

  tstest::PhoneFolder phone_{{"--band"}};
};

TEST_F(CjkText, TheHomeScreenDrawsChineseCaptionAndNameWithRealGlyphs) {
  const json home = phone_.Run("");
  ExpectRealGlyphs(home, kCaption);
  ExpectRealGlyphs(home, kName);
  const json undrawable = Drawn(home, kUndrawable);
  ASSERT_FALSE(undrawable.is_null());
  EXPECT_EQ(undrawable.value("missingGlyphs", 0), 1) << "the count finds a box where there is one";
}

TEST_F(CjkText, TheSettingsDrawChineseCaptionAndNameWithRealGlyphs) {
  // The second shortcut of the first group opens the settings; its group list shows the caption,
  // the group's shortcut list the name.
  const json groups = phone_.Run("down right action");
  ASSERT_EQ(groups["windows"][0]["title"], "Tamsel Shortcut");
  ExpectRealGlyphs(groups, kCaption);
  const json shortcuts = phone_.Run("down right action soft1 down action soft2 action");
  ASSERT_EQ(shortcuts["windows"][0]["title"], "Shortcuts");
  ExpectRealGlyphs(shortcuts, kName);
}

}  // namespace
