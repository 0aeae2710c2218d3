/*
 * Checks message boxes, which run their own input loop and return the identifier of the chosen
 * button. Keys are queued before the call, or posted by an idle hook while the box waits, because
 * MessageBox does not return until it is answered or input ends. The last test goes through
 * ShowMessageBox, which picks between a queued answer, a real box and an immediate answer
 * depending on what exists at that moment.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/host/screen.h"
#include "platform/host/ui.h"
#include "platform/host/windows.h"
#include "window_fixture.h"

namespace wintest {
namespace {

using ::testing::ElementsAre;
namespace ui = platform::ui;

class MessageBoxWindowTest : public WindowTest {};

TEST_F(MessageBoxWindowTest, TheSoftKeysActionAndBackAnswerByTheBoxsButtons) {
  struct Case {
    uint32_t style;
    const char* keys;
    int answer;
  };
  const Case cases[] = {
      {ui::MB_OK, "soft1", ui::IDOK},
      {ui::MB_OK, "action", ui::IDOK},
      {ui::MB_OK, "back", ui::IDOK},
      {ui::MB_OK, "soft2 down soft1", ui::IDOK},  // no right button: soft 2 does nothing
      {ui::MB_YESNO | ui::MB_ICONQUESTION, "soft1", ui::IDYES},
      {ui::MB_YESNO | ui::MB_ICONQUESTION, "soft2", ui::IDNO},
      {ui::MB_YESNO | ui::MB_ICONQUESTION, "back", ui::IDNO},
      {ui::MB_YESNO | ui::MB_ICONQUESTION, "action", ui::IDYES},
      {ui::MB_OKCANCEL, "soft2", ui::IDCANCEL},
      // Input that ends with the box open gives its cancelling button.
      {ui::MB_YESNO, "", ui::IDNO},
      {ui::MB_OK, "", ui::IDOK},
  };
  for (const Case& c : cases) {
    // Keys left over from one case would otherwise answer the next case's box.
    windows::ClearInput();
    Keys(c.keys);
    EXPECT_EQ(windows::MessageBox(nullptr, u"Delete?", u"", c.style), c.answer)
        << c.style << " " << c.keys;
    // The box has to take its own window away before it returns, whichever way it was answered.
    EXPECT_TRUE(windows::GetTopLevelWindows().empty());
  }
}

TEST_F(MessageBoxWindowTest, ABoxShowsItsCaptionMessageIconAndButtonsOverTheFrontWindow) {
  Window* home =
      windows::CreateTopLevelWindow(windows::WindowKind::Home, u"Home", {0, 0, 240, 320}, nullptr);
  platform::screen::Screen screen;
  std::vector<windows::WindowState> shown;
  // Runs inside the box's loop once no input waits, the one moment when the open box can be
  // described and painted. It must post a key before returning true, or the loop would keep
  // asking; soft 2 is the right button, hence the IDNO below.
  windows::SetIdleHook([&] {
    shown = windows::DescribeWindows();
    windows::PaintScreen(screen.Context());
    windows::PostKey(windows::VK_TSOFT2);
    return true;
  });
  EXPECT_EQ(windows::MessageBox(nullptr, u"Are you sure you want to delete this group?", u"",
                                ui::MB_YESNO | ui::MB_ICONQUESTION),
            ui::IDNO);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].kind, "messagebox");
  // The caption passed was empty, so the box supplies this title itself.
  EXPECT_EQ(shown[0].title, u"Message");
  EXPECT_EQ(shown[0].text, u"Are you sure you want to delete this group?");
  EXPECT_THAT(shown[0].softkeys, ElementsAre(u"Yes", u"No"));
  EXPECT_EQ(shown[1].kind, "home");
  std::vector<std::u16string> texts;
  // Texts are gathered in the order they were drawn. Home has no procedure and adds none, so the
  // list is the box's own: title, icon, message, then the buttons.
  for (const auto& op : screen.Context().FrameLog()) {
    if (op.kind == platform::graphics::FrameOp::Kind::Text) texts.push_back(op.text);
  }
  EXPECT_THAT(texts, ElementsAre(u"Message", u"?", u"Are you sure you want to delete this group?",
                                 u"Yes", u"No"));
  EXPECT_TRUE(windows::IsWindow(home));
}

TEST_F(MessageBoxWindowTest,
       TheDevicesQuestionBoxIsARealBoxOnceWindowsRunButQueuedAnswersComeFirst) {
  // No window yet: the box answers by itself, as before.
  EXPECT_EQ(ui::ShowMessageBox(u"Go?", u"", ui::MB_YESNO), ui::IDYES);

  windows::CreateTopLevelWindow(windows::WindowKind::Home, u"Home", {0, 0, 240, 320}, nullptr);
  // The keys are queued first but the queued answer is used first and takes no key. "Real" then
  // consumes soft2 and gives No, "Real again" consumes soft1 and gives OK, and nothing is left for
  // NextInput.
  Keys("soft2 soft1");
  ui::QueueMessageBoxAnswer(ui::IDOK);
  // A queued answer is returned as it stands, even though a yes/no box has no OK button.
  EXPECT_EQ(ui::ShowMessageBox(u"Queued", u"", ui::MB_YESNO), ui::IDOK);
  EXPECT_EQ(ui::ShowMessageBox(u"Real", u"Tamsel", ui::MB_YESNO), ui::IDNO);
  EXPECT_EQ(ui::ShowMessageBox(u"Real again", u"", ui::MB_OK), ui::IDOK);
  EXPECT_FALSE(windows::NextInput());
  std::vector<std::u16string> seen;
  // The record holds boxes that never opened a window as well as the real ones.
  for (const auto& box : ui::ShownMessageBoxes()) seen.push_back(box.text);
  EXPECT_THAT(seen, ElementsAre(u"Go?", u"Queued", u"Real", u"Real again"));
}

}  // namespace
}  // namespace wintest
