// The command line as scripts meet it: mistakes give the usage and exit 2 before anything runs.
#include <gtest/gtest.h>

#include "emulator/run/keys.h"
#include "tsemu_process.h"

namespace {

using tstest::RunTsemu;

struct UsageCase {
  const char* what;
  std::vector<std::string> args;
};

class UsageErrors : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrors, ShowTheUsageAndExitWithTwo) {
  tstest::ScratchFolder scratch;
  std::vector<std::string> args = GetParam().args;
  for (std::string& arg : args) {
    if (arg == "DEVICE") arg = (scratch.path() / "phone").string();
  }
  const auto result = RunTsemu(args);
  EXPECT_EQ(result.exit, 2);
  EXPECT_NE(result.err.find("usage:"), std::string::npos) << result.err;
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "phone")) << "nothing may run";
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, UsageErrors,
    testing::Values(
        UsageCase{"NoCommand", {}}, UsageCase{"UnknownCommand", {"boot", "DEVICE"}},
        UsageCase{"NoDevice", {"init"}}, UsageCase{"OptionForDevice", {"run", "--keys", "up"}},
        UsageCase{"UnknownScreen", {"init", "DEVICE", "--screen", "640x480"}},
        UsageCase{"ScreenWithoutValue", {"init", "DEVICE", "--screen"}},
        UsageCase{"BadLanguage", {"init", "DEVICE", "--lang", "english"}},
        UsageCase{"UnknownInitOption", {"init", "DEVICE", "--colour"}},
        UsageCase{"InstallExtra", {"install", "DEVICE", "more"}},
        UsageCase{"UnknownKey", {"run", "DEVICE", "--keys", "up jump"}},
        UsageCase{"ImpossibleDate", {"run", "DEVICE", "--keys", "clock:2005-02-29T10:00:00"}},
        UsageCase{"NegativeWait", {"run", "DEVICE", "--keys", "wait:-3"}},
        UsageCase{"UnknownCard", {"run", "DEVICE", "--keys", "card:eject"}},
        UsageCase{"UnclosedQuote", {"run", "DEVICE", "--keys", "text:\"open"}},
        UsageCase{"UnknownRunOption", {"run", "DEVICE", "--screen", "240x320"}},
        UsageCase{"ExecWithoutPath", {"exec", "DEVICE", "--keys", "up"}},
        UsageCase{"RegWithoutAction", {"reg", "DEVICE"}},
        UsageCase{"RegUnknownAction", {"reg", "DEVICE", "list", "HKCU\\Software"}},
        UsageCase{"RegSetWithoutType", {"reg", "DEVICE", "set", "HKCU\\Software", "Name"}},
        UsageCase{"RegSetUnknownType", {"reg", "DEVICE", "set", "HKCU\\A", "N", "qword", "1"}},
        UsageCase{"RegQueryExtra", {"reg", "DEVICE", "query", "HKCU\\A", "N", "sz"}},
        UsageCase{"RegUnknownRoot", {"reg", "DEVICE", "query", "HKEY_NOWHERE\\A"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Keys, ReadEveryKindOfKey) {
  std::string error;
  const auto keys = tsemu::ParseKeys(
      "up 7 hash text:\"two words\" clock:2004-02-29T23:59:58 wait:90 card:out restart", error);
  ASSERT_TRUE(keys) << error;
  ASSERT_EQ(keys->size(), 8u);
  EXPECT_EQ(std::get<tsemu::PressButton>((*keys)[0]).button, tsemu::Button::Up);
  EXPECT_EQ(std::get<tsemu::PressButton>((*keys)[1]).button, tsemu::Button::Digit7);
  EXPECT_EQ(std::get<tsemu::PressButton>((*keys)[2]).button, tsemu::Button::Hash);
  EXPECT_EQ(std::get<tsemu::TypeText>((*keys)[3]).text, u"two words");
  EXPECT_EQ(std::get<tsemu::SetClock>((*keys)[4]).time,
            (platform::clock::LocalTime{2004, 2, 29, 23, 59, 58, 0}));
  EXPECT_EQ(std::get<tsemu::Wait>((*keys)[5]).seconds, 90u);
  EXPECT_FALSE(std::get<tsemu::SetCard>((*keys)[6]).inserted);
  EXPECT_TRUE(std::holds_alternative<tsemu::RestartHome>((*keys)[7]));
}

TEST(Keys, RefuseClockTextsThatAreNoMoment) {
  for (const char* text : {"2005-06-01 09:00:00", "2005-6-01T09:00:00", "2005-06-31T09:00:00",
                           "1900-02-29T00:00:00", "2005-06-01T24:00:00", "2005-06-01T09:60:00",
                           "0000-01-01T00:00:00", "2005-06-01T09:00:00Z"}) {
    EXPECT_FALSE(tsemu::ParseClock(text)) << text;
  }
  EXPECT_TRUE(tsemu::ParseClock("2000-02-29T00:00:00"));
}

}  // namespace
