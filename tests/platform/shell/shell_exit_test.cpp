/*
 * Checks requests to restart or power off. A request is recorded whether or not a handler is set;
 * with one, its answer becomes the result of the request, and without one the request succeeds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/shell.h"
#include "platform/shell.h"

namespace {

using platform::shell::SystemExit;

class SystemExitTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::shell::ClearSystemExitRequests(); }
  void TearDown() override {
    // The handler in a test refers to that test's local vector, so it must not stay set
    // afterwards.
    platform::shell::SetSystemExitHandler({});
    platform::shell::ClearSystemExitRequests();
  }
};

TEST_F(SystemExitTest, RequestsAreRecordedWhenNobodyCarriesThemOut) {
  EXPECT_TRUE(platform::shell::RequestSystemExit(SystemExit::Restart));
  EXPECT_TRUE(platform::shell::RequestSystemExit(SystemExit::PowerOff));
  EXPECT_EQ(platform::shell::SystemExitRequests(),
            (std::vector<SystemExit>{SystemExit::Restart, SystemExit::PowerOff}));
}

TEST_F(SystemExitTest, HandlerCarriesOutTheRequestAndAnswersForIt) {
  std::vector<SystemExit> handled;
  platform::shell::SetSystemExitHandler([&](SystemExit request) {
    handled.push_back(request);
    return request == SystemExit::Restart;
  });
  EXPECT_TRUE(platform::shell::RequestSystemExit(SystemExit::Restart));
  EXPECT_FALSE(platform::shell::RequestSystemExit(SystemExit::PowerOff));
  EXPECT_EQ(handled, (std::vector<SystemExit>{SystemExit::Restart, SystemExit::PowerOff}));
  // PowerOff was refused but is recorded all the same.
  EXPECT_EQ(platform::shell::SystemExitRequests(), handled);
}

}  // namespace
