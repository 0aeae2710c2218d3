// The command line as scripts meet it: help and version, mistakes named in one line with the way to
// the usage before anything runs (exit 2), and devices that are missing or broken named as such.
#include <gtest/gtest.h>

#include <fstream>

#include "emulator/run/keys.h"
#include "phone_folder.h"

namespace {

using tstest::PhoneFolder;
using tstest::RunTsemu;

// DEVICE in an argument list stands for a folder that holds no device.
std::vector<std::string> WithDevice(std::vector<std::string> args,
                                    const std::filesystem::path& device) {
  for (std::string& arg : args) {
    if (arg == "DEVICE") arg = device.string();
  }
  return args;
}

TEST(CommandLine, HelpAndVersionPrintAndExitWithZero) {
  struct Case {
    std::vector<std::string> args;
    const char* shows;
  };
  for (const Case& c : std::vector<Case>{
           {{"--help"}, "tsemu serve   DEVICE"},
           {{"-h"}, "--state FILE.json, written once"},
           {{"help"}, "DEVICE is a device folder"},
           {{"help", "reg"}, "usage: tsemu reg"},
           {{"run", "--help"}, "clock:YYYY-MM-DDTHH:MM:SS"},
           {{"init", "DEVICE", "--screen", "1x1", "-h"}, "usage: tsemu init"},
           {{"--version"}, "tsemu 1."},
       }) {
    tstest::ScratchFolder scratch;
    const auto result = RunTsemu(WithDevice(c.args, scratch.path() / "phone"));
    EXPECT_EQ(result.exit, 0) << c.args[0];
    EXPECT_NE(result.out.find(c.shows), std::string::npos) << c.args[0] << ": " << result.out;
    EXPECT_EQ(result.err, "");
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "phone")) << "help runs nothing";
  }
  EXPECT_EQ(RunTsemu({"run", "--help"}).out.find("tsemu serve"), std::string::npos)
      << "a command's help is that command's";
}

struct UsageCase {
  const char* what;
  std::vector<std::string> args;
  const char* names;  // what the line must say
};

class UsageErrors : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrors, NameTheMistakeInOneLineAndExitWithTwo) {
  tstest::ScratchFolder scratch;
  const auto result = RunTsemu(WithDevice(GetParam().args, scratch.path() / "phone"));
  EXPECT_EQ(result.exit, 2);
  EXPECT_NE(result.err.find(GetParam().names), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("--help shows the usage"), std::string::npos) << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "phone")) << "nothing may run";
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, UsageErrors,
    testing::Values(
        UsageCase{"UnknownCommand", {"boot", "DEVICE"}, "unknown command boot"},
        UsageCase{"UnknownTopOption", {"--colour"}, "unknown option --colour"},
        UsageCase{"HelpOnNoCommand", {"help", "boot"}, "no such command boot"},
        UsageCase{"NoDevice", {"init"}, "init needs a device folder"},
        UsageCase{"OptionForDevice", {"run", "--keys", "up"}, "run needs a device folder"},
        UsageCase{"UnknownScreen", {"init", "DEVICE", "--screen", "640x480"}, "176x220"},
        UsageCase{"ScreenWithoutValue", {"init", "DEVICE", "--screen"}, "--screen needs a value"},
        UsageCase{"BadLanguage", {"init", "DEVICE", "--lang", "english"}, "--lang"},
        UsageCase{"UnknownInitOption", {"init", "DEVICE", "--colour"}, "unknown option --colour"},
        UsageCase{"InstallExtra", {"install", "DEVICE", "more"}, "unexpected argument more"},
        UsageCase{"UnknownKey", {"run", "DEVICE", "--keys", "up jump"}, "unknown key \"jump\""},
        UsageCase{"ImpossibleDate",
                  {"run", "DEVICE", "--keys", "clock:2005-02-29T10:00:00"},
                  "bad clock value in \"clock:2005-02-29T10:00:00\": 2005-02-29 10:00:00 is no"},
        UsageCase{"ClockOfNoShape",
                  {"run", "DEVICE", "--keys", "clock:tomorrow"},
                  "bad clock value in \"clock:tomorrow\": the time is written "
                  "YYYY-MM-DDTHH:MM:SS"},
        UsageCase{"NegativeWait", {"run", "DEVICE", "--keys", "wait:-3"}, "bad wait value"},
        UsageCase{"WaitOfNoNumber", {"run", "DEVICE", "--keys", "wait:soon"}, "whole number"},
        UsageCase{"UnknownCard", {"run", "DEVICE", "--keys", "card:eject"}, "bad card value"},
        UsageCase{"UnclosedQuote", {"run", "DEVICE", "--keys", "text:\"open"}, "unclosed quote"},
        UsageCase{"UnknownRunOption", {"run", "DEVICE", "--screen", "240x320"}, "--screen"},
        UsageCase{"ExecWithoutPath", {"exec", "DEVICE", "--keys", "up"}, "a device path"},
        UsageCase{"BadPort", {"serve", "DEVICE", "--port", "99999"}, "--port"},
        UsageCase{"RegWithoutAction", {"reg", "DEVICE"}, "query, set or delete"},
        UsageCase{"RegUnknownAction", {"reg", "DEVICE", "list", "HKCU\\Software"}, "not list"},
        UsageCase{"RegSetWithoutType", {"reg", "DEVICE", "set", "HKCU\\Software", "Name"}, "type"},
        UsageCase{"RegSetUnknownType",
                  {"reg", "DEVICE", "set", "HKCU\\A", "N", "qword", "1"},
                  "not qword"},
        UsageCase{"RegQueryExtra",
                  {"reg", "DEVICE", "query", "HKCU\\A", "N", "sz"},
                  "unexpected argument sz"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(CommandLine, NoCommandShowsTheWholeUsage) {
  const auto result = RunTsemu({});
  EXPECT_EQ(result.exit, 2);
  EXPECT_NE(result.err.find("usage:"), std::string::npos) << result.err;
}

// A device that is not there, or whose device.json is broken, is named with what to do or what
// is wrong; each exits 1 and changes nothing.
TEST(CommandLine, NamesMissingAndBrokenDevices) {
  PhoneFolder phone;
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  const std::filesystem::path device = phone.device();
  const std::filesystem::path config = device / "device.json";
  const std::string good = tstest::ReadText(config);
  struct Case {
    const char* what;
    std::string deviceJson;  // "" leaves the file as it is
    std::vector<std::string> args;
    std::string says;
  };
  const std::string missing = (device.parent_path() / "none").string();
  const std::vector<Case> cases{
      {"missing folder",
       "",
       {"run", missing},
       "no device in " + missing + ": run tsemu init " + missing + " first"},
      {"missing for serve", "", {"serve", missing}, "run tsemu init " + missing + " first"},
      {"missing for reg", "", {"reg", missing, "query", "HKCU\\A"}, "run tsemu init"},
      {"existing device",
       "",
       {"init", device.string()},
       "already holds a device; tsemu init " + device.string() + " --force replaces it"},
      {"truncated",
       good.substr(0, good.size() / 2),
       {"run", device.string()},
       config.string() + ": not valid JSON (cut short or damaged?) at byte"},
      {"wrong type",
       R"({"screenWidth": "wide"})",
       {"run", device.string()},
       config.string() + ": field \"screenWidth\" must be a whole number, not \"wide\""},
      {"wrong flag",
       R"({"cardInserted": 1})",
       {"install", device.string()},
       "field \"cardInserted\" must be true or false, not 1"},
      {"not an object", "[1, 2]", {"run", device.string()}, "not a JSON object"},
      {"unsupported screen",
       R"({"screenWidth": 999, "screenHeight": 220})",
       {"run", device.string()},
       "the screen 999x220 is not one the device supports (176x220, 240x320 or 320x240)"},
  };
  for (const Case& c : cases) {
    if (!c.deviceJson.empty()) std::ofstream(config, std::ios::trunc) << c.deviceJson;
    const auto result = RunTsemu(c.args);
    EXPECT_EQ(result.exit, 1) << c.what;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << c.what << ": " << result.err;
    EXPECT_EQ(result.err.find("json.exception"), std::string::npos) << c.what << ": " << result.err;
  }
  EXPECT_FALSE(std::filesystem::exists(missing)) << "nothing made the missing folder";
}

// A registry that is damaged or empty is named, with what to do, by every command that opens the
// device; none of them rebuilds it or changes it.
TEST(CommandLine, NamesADamagedOrEmptyRegistryAndLeavesItAsItIs) {
  PhoneFolder phone({"--band"});
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  const std::string device = phone.device().string();
  const std::filesystem::path registry = phone.device() / "registry.db";
  const std::string sound = tstest::ReadText(registry);
  ASSERT_GT(sound.size(), 4u * 4096);
  std::string damagedPage = sound;
  damagedPage.replace(3 * 4096, 64, 64, '\xFF');
  const std::string advice =
      "; keep a copy of it, or start the device over with tsemu init " + device + " --force\n";
  struct Case {
    const char* what;
    std::string bytes;
    std::string says;
  };
  for (const Case& c : {Case{"damaged page", damagedPage, registry.string() + " is damaged ("},
                        Case{"empty", "", registry.string() + " is empty"}}) {
    std::ofstream(registry, std::ios::binary | std::ios::trunc) << c.bytes;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"run", device},
          {"reg", device, "query", "HKEY_CURRENT_USER\\Software"},
          {"serve", device, "--port", "0"},
          {"install", device}}) {
      const auto result = RunTsemu(args);
      EXPECT_EQ(result.exit, 1) << c.what << ", " << args[0];
      EXPECT_TRUE(result.err.starts_with("tsemu: " + c.says)) << result.err;
      EXPECT_TRUE(result.err.ends_with(advice)) << result.err;
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    EXPECT_EQ(tstest::ReadText(registry), c.bytes) << c.what;
  }
}

TEST(CommandLine, AnUnknownRegistryRootIsAMistakeOfTheCommandLine) {
  PhoneFolder phone;
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  const auto result = RunTsemu({"reg", phone.device().string(), "query", "HKEY_NOWHERE\\A"});
  EXPECT_EQ(result.exit, 2);
  EXPECT_EQ(result.err,
            "tsemu: HKEY_NOWHERE\\A does not start with a registry root such as "
            "HKEY_CURRENT_USER (tsemu reg --help shows the usage)\n");
}

// A scheme that names a class nobody registered (an older device folder, a removed module) still
// boots, and says which class is missing and how to get it back.
TEST(CommandLine, WarnsOfAnUnregisteredPluginClassAndStillBoots) {
  PhoneFolder phone({"--band"});
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  EXPECT_EQ(RunTsemu({"run", phone.device().string()}).err, "") << "a fresh device is complete";
  phone.OnDevice([] {
    EXPECT_EQ(platform::registry::DeleteKey(platform::registry::Root::ClassesRoot, u"CLSID"),
              platform::registry::Status::Ok);
  });
  const auto result = RunTsemu({"run", phone.device().string()});
  EXPECT_EQ(result.exit, 0) << result.err;
  EXPECT_NE(result.err.find("warning: the home screen's scheme names the plugin class {"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("tsemu install " + phone.device().string()), std::string::npos)
      << result.err;
  EXPECT_EQ(RunTsemu({"install", phone.device().string()}).exit, 0);
  EXPECT_EQ(RunTsemu({"run", phone.device().string()}).err, "") << "install mends it";
}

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
