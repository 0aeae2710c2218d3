/*
 * Checks how ShowMessageBox finds its answer without a user: a handler decides if one is set, then
 * the queued answers in order, then the affirmative button. Each box is also recorded, whoever
 * answers it.
 */
#include <gtest/gtest.h>

#include "platform/host/ui.h"
#include "platform/ui.h"

namespace {

using namespace platform::ui;

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearMessageBoxes(); }
  // The handler and the records outlast a single test, and a handler may refer to a test's local
  // variables, so it must be removed here.
  void TearDown() override {
    SetMessageBoxHandler({});
    ClearMessageBoxes();
  }
};

TEST_F(MessageBoxTest, WithoutAnswersTheAffirmativeButtonIsChosen) {
  struct Case {
    uint32_t style;
    int answer;
  };
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL | MB_ICONEXCLAMATION, IDOK},
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_YESNOCANCEL, IDYES},
      {MB_RETRYCANCEL, IDRETRY},
  };
  for (const Case& c : cases) EXPECT_EQ(ShowMessageBox(u"text", u"", c.style), c.answer) << c.style;
}

TEST_F(MessageBoxTest, QueuedAnswersComeFirstInOrder) {
  QueueMessageBoxAnswer(IDNO);
  QueueMessageBoxAnswer(IDCANCEL);
  EXPECT_EQ(ShowMessageBox(u"Delete?", u"Files", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(ShowMessageBox(u"Delete?", u"Files", MB_YESNOCANCEL), IDCANCEL);
  // The queue is empty by now, so the default for MB_YESNO applies again.
  EXPECT_EQ(ShowMessageBox(u"Delete?", u"Files", MB_YESNO), IDYES);
}

TEST_F(MessageBoxTest, EveryBoxShownIsKept) {
  ShowMessageBox(u"Are you sure you want to execute \"50%\" ?", u"", MB_YESNO | MB_ICONQUESTION);
  ShowMessageBox(u"Saved", u"Settings", MB_OK);
  auto shown = ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, u"Are you sure you want to execute \"50%\" ?");
  EXPECT_EQ(shown[0].caption, u"");
  // MB_YESNO is 0x04 and MB_ICONQUESTION 0x20.
  EXPECT_EQ(shown[0].style, 0x24u);
  EXPECT_EQ(shown[1].caption, u"Settings");
  EXPECT_EQ(shown[1].style, MB_OK);
}

TEST_F(MessageBoxTest, HandlerAnswersAndLeavesTheQueuedAnswers) {
  QueueMessageBoxAnswer(IDNO);
  std::u16string seen;
  SetMessageBoxHandler([&](const MessageBoxRequest& box) {
    seen = box.text;
    return IDCANCEL;
  });
  EXPECT_EQ(ShowMessageBox(u"Quit?", u"", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(seen, u"Quit?");
  SetMessageBoxHandler({});
  // The IDNO queued at the start is still waiting; the default would have been IDYES.
  EXPECT_EQ(ShowMessageBox(u"Quit?", u"", MB_YESNO), IDNO);
  EXPECT_EQ(ShownMessageBoxes().size(), 2u);
}

}  // namespace
