// The phone's stock programs: each a device module with its name and icon, listed in the Start
// menu, opening its window over the home screen when the shell starts it.
#include "emulator/device/stock_programs.h"

#include <gtest/gtest.h>

#include <string>

#include "emulator/run/phone.h"
#include "phone_state.h"
#include "platform/host/windows.h"
#include "platform/icons.h"
#include "platform/modules.h"
#include "platform/windows.h"

namespace {

using nlohmann::json;
using tstest::FrameIcons;
using tstest::FrameTexts;
using tstest::PhoneFolder;
using tstest::WindowKinds;

// Trace messages take narrow text, while module paths are UTF-16.
std::string Utf8(std::u16string_view text) { return platform::text::ToUtf8(text); }

// googletest builds the fixture anew for each test, so each has its own phone folder, set up with
// the band. A failed init is fatal in SetUp and keeps the test body from running.
class StockPrograms : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(phone_.init().exit, 0) << phone_.init().err; }
  PhoneFolder phone_{{"--band"}};
};

TEST_F(StockPrograms, EachHasItsNameAndIconAndAStartMenuShortcut) {
  // The ASSERTs inside return from this lambda only: the first fatal failure ends the loop, and
  // the remaining programs go unchecked.
  phone_.OnDevice([] {
    for (const tsemu::StockProgram& program : tsemu::StockPrograms()) {
      SCOPED_TRACE(Utf8(program.module));
      platform::modules::Module* module = platform::modules::Load(program.module);
      ASSERT_NE(module, nullptr);
      EXPECT_EQ(platform::modules::LoadString(module, 1), program.name);
      // Both sizes must load under the same resource number, 1, which is also the number the
      // shell's icon source ends in below.
      EXPECT_TRUE(platform::icons::LoadModuleIcon(module, 1, 32));
      EXPECT_TRUE(platform::icons::LoadModuleIcon(module, 1, 16));
      // Pairs with Load; the checks that follow go by path and don't use the handle.
      platform::modules::Free(module);

      platform::shell::SystemIcon icon;
      ASSERT_TRUE(
          platform::shell::GetSystemIcon(program.module, platform::shell::IconSize::Large, icon));
      // The source is the module's path, a comma and the icon's number, such as
      // "\Windows\calendar.exe,1".
      EXPECT_EQ(icon.imageList->Get(icon.index)->Source(), std::u16string(program.module) + u",1")
          << "the shell shows the program's own icon";

      // A program without a folder sits directly in Programs, as Calendar.lnk does; one with a
      // folder gets one more level, as in Programs\Accessories\Calculator.lnk.
      std::u16string link = u"\\Windows\\Start Menu\\Programs\\";
      if (!program.folder.empty()) link += std::u16string(program.folder) + u"\\";
      const auto shortcut =
          platform::shell::ReadShortcut(link + std::u16string(program.name) + u".lnk");
      ASSERT_TRUE(shortcut);
      EXPECT_EQ(shortcut->target, program.module);
    }
  });
}

// Run in this process: the shell starts each program, Back ends it.
TEST_F(StockPrograms, EachOpensItsWindowWithItsNameAndSoftKeysAndBackClosesIt) {
  std::string error;
  // One phone serves the whole loop, so each pass must end with the home screen alone, or the next
  // would count a window too many.
  std::unique_ptr<tsemu::Phone> phone = tsemu::Phone::Boot(phone_.device(), error);
  ASSERT_TRUE(phone) << error;
  for (const tsemu::StockProgram& program : tsemu::StockPrograms()) {
    SCOPED_TRACE(Utf8(program.module));
    ASSERT_TRUE(platform::shell::Execute(u"Open", program.module, u""));
    // No keys are pressed: the phone only runs on after the start, before its windows are read.
    phone->Run(std::vector<tsemu::KeyStroke>{});
    auto windows = platform::windows::DescribeWindows();
    // Fatal, because the lines below index both windows; the topmost comes first.
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].kind, "program");
    EXPECT_EQ(windows[0].title, program.name);
    EXPECT_EQ(windows[0].softkeys, std::vector<std::u16string>{u"Done"});
    EXPECT_EQ(windows[0].rect, (platform::graphics::Rect{0, 0, 240, 320}));
    EXPECT_EQ(windows[1].kind, "home");

    phone->Run({tsemu::PressKey{platform::windows::VK_TBACK}});
    windows = platform::windows::DescribeWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].kind, "home");
  }
}

TEST_F(StockPrograms, ACalendarShortcutOfTheBandStartsTheCalendarAndBackReturnsHome) {
  const auto shot = phone_.scratch() / "calendar.png";
  const auto stateFile = phone_.scratch() / "calendar.json";
  // Calls tsemu directly because this run also wants a screenshot.
  const auto run = tstest::RunTsemu({"run", phone_.device().string(), "--keys", "down action",
                                     "--shot", shot.string(), "--state", stateFile.string()});
  ASSERT_EQ(run.exit, 0) << run.err;
  const json state = json::parse(tstest::ReadText(stateFile));
  EXPECT_EQ(WindowKinds(state), (std::vector<std::string>{"program", "home"}));
  EXPECT_EQ(state["windows"][0]["title"], "Calendar");
  EXPECT_EQ(state["windows"][0]["softkeys"], json::parse(R"(["Done"])"));
  // The whole list is compared, so a second start or any argument would fail here.
  EXPECT_EQ(state["launched"], json::parse(R"([{"file": "\\Windows\\calendar.exe", "args": ""}])"));
  const auto texts = FrameTexts(state);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "No appointments today."), texts.end());
  const auto icons = FrameIcons(state);
  // The frame keeps drawing order, so the window on top contributes the last icon.
  EXPECT_EQ(icons.back(), tstest::ModuleIcon("calendar.exe")) << "the window shows its own icon";
  // A PNG file starts with one non-text byte, then these three letters.
  EXPECT_EQ(tstest::ReadText(shot).substr(1, 3), "PNG");

  // Back and Done end the program; Home leaves it open behind the home screen.
  for (const char* closing : {"back", "home", "soft1"}) {
    // Each Run starts afresh from the home screen: the program that Home leaves open is gone by
    // the soft1 pass.
    const json back = phone_.Run(std::string("down action ") + closing);
    // The std::string makes this compare the text, not two pointers.
    const std::vector<std::string> behind = closing == std::string("home")
                                                ? std::vector<std::string>{"home", "program"}
                                                : std::vector<std::string>{"home"};
    EXPECT_EQ(WindowKinds(back), behind) << closing;
    // Home is in front in all three cases; a program still on top would show "Done".
    EXPECT_EQ(back["windows"][0]["softkeys"], json::parse(R"(["Start", "Contacts"])"));
    EXPECT_TRUE(FrameTexts(back, tstest::PluginRect(back, "first")).size() > 1)
        << "the band is on the screen again";
  }
}

}  // namespace
