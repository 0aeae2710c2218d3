/*
 * Drives the window layer's input path: keys go into a queue, the message loop takes them out, and
 * the front window's procedure receives the resulting messages. Program writes down the key,
 * character and command messages it gets, so a test can compare the exact sequence after
 * RunMessageLoop returns. The list is shared at namespace level and has to be empty before a
 * sequence is judged, which SetUp sees to and some tests repeat midway. Further tests cover key
 * names, the idle hook that is asked when the queue runs dry, and how a bar's labels decide what
 * the soft keys do.
 */
#include <gtest/gtest.h>

#include "platform/host/screen.h"
#include "platform/host/windows.h"
#include "window_fixture.h"

namespace wintest {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Message and wParam of what Program was sent, oldest first. It is global because a window
// procedure has no test object to write to, and windows that share Program share this list too.
std::vector<std::pair<uint32_t, uintptr_t>> received;

intptr_t Program(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // Other messages, such as those sent while a window is created, are left out so that the
  // expected lists hold input alone.
  if (message == windows::WM_KEYDOWN || message == windows::WM_KEYUP ||
      message == windows::WM_CHAR || message == windows::WM_COMMAND) {
    received.emplace_back(message, wParam);
  }
  // Recording does not consume the message: default handling still runs for it.
  return windows::DefWindowProc(window, message, wParam, lParam);
}

class InputTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    received.clear();
  }
};

TEST_F(InputTest, KeyNamesGiveTheKeypadsCodes) {
  const std::pair<const char*, uint16_t> keys[] = {
      {"up", windows::VK_UP},
      {"down", windows::VK_DOWN},
      {"left", windows::VK_LEFT},
      {"right", windows::VK_RIGHT},
      {"action", windows::VK_RETURN},
      {"soft1", windows::VK_TSOFT1},
      {"soft2", windows::VK_TSOFT2},
      {"back", 0x1B},
      {"home", windows::VK_THOME},
      {"0", '0'},
      {"9", '9'},
      {"star", 0x77},
      {"hash", 0x78},
  };
  for (const auto& [name, code] : keys) EXPECT_EQ(windows::KeyCodeOf(name), code) << name;
  // Names must match in full and in case: "Up" and "10" fail although "up" and single digits
  // exist. "text:a" is a form that Keys understands, not the name of a key.
  for (const char* unknown : {"", "10", "Up", "text:a", "enter"}) {
    EXPECT_FALSE(windows::KeyCodeOf(unknown)) << unknown;
  }
}

TEST_F(InputTest, AKeyPressReachesTheFrontWindowAsDownCharacterAndUp) {
  windows::CreateTopLevelWindow(windows::WindowKind::Home, u"Home", {0, 0, 240, 320}, Program);
  // A digit or star gives down, character, up; an arrow gives no character; "text:" gives
  // characters without key messages. That makes 3 + 2 + 3 + 2 = 10 entries.
  Keys("7 up star text:ok");
  windows::RunMessageLoop();
  EXPECT_THAT(received,
              ElementsAre(Pair(windows::WM_KEYDOWN, '7'), Pair(windows::WM_CHAR, u'7'),
                          Pair(windows::WM_KEYUP, '7'), Pair(windows::WM_KEYDOWN, windows::VK_UP),
                          Pair(windows::WM_KEYUP, windows::VK_UP),
                          Pair(windows::WM_KEYDOWN, windows::VK_TSTAR),
                          Pair(windows::WM_CHAR, u'*'), Pair(windows::WM_KEYUP, windows::VK_TSTAR),
                          Pair(windows::WM_CHAR, u'o'), Pair(windows::WM_CHAR, u'k')));
}

TEST_F(InputTest, TheIdleHookIsAskedOnlyWhenNoInputWaitsAndEndsTheInputWithFalse) {
  int asked = 0;
  // The third NextInput finds the queue empty and asks twice: the count goes to 2 and true means
  // ask again, then to 3 and false ends the input.
  windows::SetIdleHook([&] {
    ++asked;
    if (asked == 1) windows::PostKey(windows::VK_DOWN);
    return asked < 3;  // the second time it posts nothing and is asked again
  });
  windows::PostKey(windows::VK_UP);
  EXPECT_EQ(windows::NextInput()->key, windows::VK_UP);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(windows::NextInput()->key, windows::VK_DOWN);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(windows::NextInput());
  EXPECT_EQ(asked, 3);
  // The hook refers to the local counter, so it is taken out before the test ends. Without a hook
  // an empty queue ends the input at once.
  windows::SetIdleHook({});
  EXPECT_FALSE(windows::NextInput());
}

TEST_F(InputTest, InputGoesToTheFrontWindowOnly) {
  windows::CreateTopLevelWindow(windows::WindowKind::Home, u"Home", {0, 0, 240, 320}, Program);
  Window* program = windows::CreateTopLevelWindow(windows::WindowKind::Program, u"Notes",
                                                  windows::GetWorkArea(), nullptr);
  // Notes is in front and has no recording procedure, so a message that leaked through to Home
  // would show up in the list.
  Keys("up");
  windows::RunMessageLoop();
  EXPECT_TRUE(received.empty());
  windows::DestroyWindow(program);
  Keys("up");
  windows::RunMessageLoop();
  // With Notes gone Home is in front again and gets the down and the up of the one key.
  EXPECT_EQ(received.size(), 2u);
}

// Descriptions run front to back, so the first is the front window. At least one window must
// exist, as front() on an empty vector is undefined.
std::vector<std::u16string> FrontSoftKeys() { return windows::DescribeWindows().front().softkeys; }

// A window's soft keys are its bar's: a key without a label does nothing, and a window without a
// bar shows a bare one and takes no soft key. The home screen letters and takes its own.
TEST_F(InputTest, SoftKeysDoWhatTheirLabelsSayAndNothingWithoutOne) {
  windows::CreateTopLevelWindow(windows::WindowKind::Home, u"Home", {0, 0, 240, 320}, Program);
  Keys("soft1");
  windows::RunMessageLoop();
  EXPECT_THAT(received, ElementsAre(Pair(windows::WM_KEYDOWN, windows::VK_TSOFT1),
                                    Pair(windows::WM_KEYUP, windows::VK_TSOFT1)));

  Window* program = windows::CreateTopLevelWindow(windows::WindowKind::Program, u"Notes",
                                                  windows::GetWorkArea(), Program);
  // Both windows use Program, so Home's two entries must go before the new window is judged.
  received.clear();
  Keys("soft1 soft2 up");
  windows::RunMessageLoop();
  EXPECT_THAT(received, ElementsAre(Pair(windows::WM_KEYDOWN, windows::VK_UP),
                                    Pair(windows::WM_KEYUP, windows::VK_UP)));
  EXPECT_TRUE(FrontSoftKeys().empty());
  platform::screen::Screen screen;
  windows::PaintScreen(screen.Context());
  const auto& frame = screen.Context().FrameLog();
  ASSERT_FALSE(frame.empty());
  EXPECT_EQ(frame.back().rect,
            (platform::graphics::Rect{0, 320 - windows::MenuBarHeight(), 240, 320}))
      << "the bare bar, drawn last over what lies below";

  // The left key has command 7 but no label, the right one is labelled with command 9. Pressing
  // both must therefore give a single WM_COMMAND with 9 and no key messages.
  ASSERT_NE(windows::CreateSoftKeyBar(program, {u"", 7}, {u"Back", 9}), nullptr);
  // The empty left label keeps its place, so that "Back" still reads as the right key.
  EXPECT_THAT(FrontSoftKeys(), ElementsAre(u"", u"Back"));
  received.clear();
  Keys("soft1 soft2");
  windows::RunMessageLoop();
  EXPECT_THAT(received, ElementsAre(Pair(windows::WM_COMMAND, 9u)));

  // A second bar on the same window takes the place of the first. An empty right label is dropped
  // from the description, unlike an empty left one.
  windows::CreateSoftKeyBar(program, {u"OK", 1}, {u"", 2});
  EXPECT_THAT(FrontSoftKeys(), ElementsAre(u"OK")) << "as a one-button bar";
  EXPECT_EQ(windows::CreateSoftKeyBar(nullptr, {u"OK", 1}, {u"", 2}), nullptr);
}

}  // namespace
}  // namespace wintest
