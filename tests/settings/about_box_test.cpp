/*
 * Opens the about box with scripted keys and checks the recorded screens after it has returned:
 * title, soft key, texts, icon and closing. Keys are set up before the box is shown, because the
 * test gets control back only once it has closed.
 */
#include "settings/about_box.h"

#include <gtest/gtest.h>

#include "platform/host/windows.h"
#include "settings_device.h"

namespace ts {
namespace {

using ::testing::ElementsAre;

class AboutBoxTest : public SettingsTest {};

TEST_F(AboutBoxTest, ShowsTheLibrarysIconTheProductAndItsVersionWithACloseSoftKey) {
  std::vector<platform::graphics::FrameOp> frame;
  AtIdle([&] {
    // Keeps the first frame painted while the box is up; later idle calls must not replace it.
    if (frame.empty()) frame = PaintFrame();
  });
  Drive("");
  ShowAboutBox(nullptr);
  EXPECT_EQ(Front(0).title, u"About Tamsel Shortcut");
  EXPECT_THAT(Front(0).softkeys, ElementsAre(u"Close"));
  std::vector<std::u16string> texts;
  for (const windows::ControlState& control : Front(0).controls) {
    if (control.className == "static") texts.push_back(control.text);
  }
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0], u"Tamsel Shortcut Plugin");
  EXPECT_EQ(texts[1], u"Ver 1.2");
  EXPECT_EQ(Front(0).controls.front().className, "icon");
  EXPECT_FALSE(Front(0).controls.front().rect.IsEmpty());
  EXPECT_TRUE(std::any_of(frame.begin(), frame.end(), [](const platform::graphics::FrameOp& op) {
    return op.kind == platform::graphics::FrameOp::Kind::Icon && op.icon.ends_with(u",120");
  }));
}

TEST_F(AboutBoxTest, AnyKeyClosesIt) {
  for (const char* key : {"action", "soft1", "back", "5", "up", "star", "left"}) {
    Drive(key);
    ShowAboutBox(nullptr);
    EXPECT_EQ(Front(0).title, u"About Tamsel Shortcut") << key;
    // A second recorded screen with a title would mean that the box outlived its key. This relies
    // on Drive starting a new record on each round.
    EXPECT_TRUE(Front(1).title.empty()) << key << " left it open";
  }
}

}  // namespace
}  // namespace ts
