// `tsemu reg`: the registry of a phone from the command line.
#include <gtest/gtest.h>

#include "phone_folder.h"

namespace {

using tstest::PhoneFolder;
using tstest::RunTsemu;

class RegCommand : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(phone_.init().exit, 0) << phone_.init().err; }

  // Takes the arguments by value so that it can put the command and the device in front: {"query",
  // kKey} runs as "reg <device> query <key>".
  tstest::ProcessResult Reg(std::vector<std::string> args) {
    args.insert(args.begin(), {"reg", phone_.device().string()});
    return RunTsemu(args);
  }

  PhoneFolder phone_;
};

constexpr const char* kKey = "HKEY_CURRENT_USER\\Software\\Tamsel\\Probe";

TEST_F(RegCommand, SetValuesReadBackOneByOneAndAsAList) {
  // The literal is split before the "e" because a hex escape takes in every hex digit that
  // follows, and "\x9Fe" would be one escape too large for a char.
  EXPECT_EQ(Reg({"set", kKey, "Greeting", "sz",
                 "Gr\xC3\xBC\xC3\x9F"
                 "e"})
                .exit,
            0);
  // A dword may be given in hex, but it is read back in decimal: 0x10 prints as 16.
  EXPECT_EQ(Reg({"set", kKey, "Count", "dword", "0x10"}).exit, 0);
  // The empty name is the key's default value. Querying with an empty name reads it, while leaving
  // the name out lists the key.
  EXPECT_EQ(Reg({"set", kKey, "", "sz", "default"}).exit, 0);

  // Value names are found regardless of case.
  EXPECT_EQ(Reg({"query", kKey, "greeting"}).out,
            "Gr\xC3\xBC\xC3\x9F"
            "e\n");
  EXPECT_EQ(Reg({"query", kKey, "Count"}).out, "16\n");
  EXPECT_EQ(Reg({"query", kKey, ""}).out, "default\n");

  const auto listed = Reg({"query", kKey});
  EXPECT_EQ(listed.exit, 0);
  EXPECT_NE(listed.out.find("Count\tdword\t16\n"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("Greeting\tsz\tGr\xC3\xBC\xC3\x9F"
                            "e\n"),
            std::string::npos);
  // A subkey is listed with a trailing backslash, which tells it from a value, and HKCU serves as
  // the short form of the root.
  EXPECT_NE(Reg({"query", "HKCU\\Software\\Tamsel"}).out.find("Probe\\\n"), std::string::npos);
}

TEST_F(RegCommand, DeletesValuesAndKeys) {
  ASSERT_EQ(Reg({"set", kKey, "A", "dword", "1"}).exit, 0);
  ASSERT_EQ(Reg({"set", kKey, "B", "dword", "2"}).exit, 0);

  EXPECT_EQ(Reg({"delete", kKey, "A"}).exit, 0);
  EXPECT_EQ(Reg({"query", kKey, "A"}).exit, 1);
  EXPECT_EQ(Reg({"query", kKey, "B"}).out, "2\n");

  EXPECT_EQ(Reg({"delete", kKey}).exit, 0);
  EXPECT_EQ(Reg({"query", kKey}).exit, 1);
  EXPECT_EQ(Reg({"delete", kKey}).exit, 1) << "a missing key is reported";
}

TEST_F(RegCommand, ReportsWhatItCannotDo) {
  // Exit status 1 means that the thing named was not found, and 2 that the request itself is
  // refused.
  EXPECT_EQ(Reg({"query", kKey, "Nothing"}).exit, 1);
  EXPECT_EQ(Reg({"set", kKey, "Count", "dword", "many"}).exit, 2);
  EXPECT_EQ(Reg({"delete", "HKEY_CURRENT_USER"}).exit, 2) << "a whole root is never deleted";
  EXPECT_EQ(Reg({"query", "HKCU\\ControlPanel\\Home", "Scheme"}).exit, 0)
      << "the refused delete left the root alone";
  EXPECT_EQ(RunTsemu({"reg", (phone_.scratch() / "none").string(), "query", kKey}).exit, 1);
}

}  // namespace
