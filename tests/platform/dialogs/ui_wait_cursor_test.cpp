// The scoped wait cursor: up while its scope runs, back to what it was however the scope is left.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ui.h"

namespace {

using platform::ui::IsWaitCursorShown;
using platform::ui::WaitCursor;

class WaitCursorTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ui::SetWaitCursor(false); }
  void TearDown() override { platform::ui::SetWaitCursor(false); }
};

// Busy work that gives up half-way, by returning or by throwing.
bool GiveUpEarly(bool& shownInside) {
  const WaitCursor busy;
  shownInside = IsWaitCursorShown();
  if (shownInside) return false;
  return true;
}

void ThrowInside() {
  const WaitCursor busy;
  throw std::runtime_error("busy work failed");
}

TEST_F(WaitCursorTest, LeavingTheScopeEarlyTakesTheCursorDown) {
  bool shownInside = false;
  EXPECT_FALSE(GiveUpEarly(shownInside));
  EXPECT_TRUE(shownInside);
  EXPECT_FALSE(IsWaitCursorShown());

  EXPECT_THROW(ThrowInside(), std::runtime_error);
  EXPECT_FALSE(IsWaitCursorShown());
}

TEST_F(WaitCursorTest, AnInnerBusyStepLeavesTheCursorUpForTheOuterOne) {
  {
    const WaitCursor outer;
    {
      const WaitCursor inner;
      EXPECT_TRUE(IsWaitCursorShown());
    }
    EXPECT_TRUE(IsWaitCursorShown());
  }
  EXPECT_FALSE(IsWaitCursorShown());
}

}  // namespace
