/*
 * Follows a start request through shortcuts and file associations to a program and its arguments.
 * The fixture installs a runner that notes what it is asked to start and answers with a flag, so
 * nothing really runs. Tests compare those notes with the list Launched keeps in the process and
 * with LaunchHistory, which is stored on the device. Runner and list are shared by the whole
 * process, so the fixture resets them around each test, while associations and history go with the
 * device.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/host/device.h"
#include "platform/host/shell.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "support/temp_device.h"

namespace {

using platform::shell::Launch;
using platform::shell::Launched;
using platform::shell::LaunchHistory;

// SetUp puts both programs on the device; the second is also the stock program for web pages and
// text files.
constexpr std::u16string_view kCalc = u"\\Windows\\calc.exe";
constexpr std::u16string_view kViewer = u"\\Windows\\iexplore.exe";

std::u16string Utf16(const std::string& s) { return platform::text::FromUtf8(s); }

}  // namespace

namespace platform::shell {
// gtest finds this by looking in the namespace of the printed type, so it must stand beside Launch
// and not in the unnamed namespace.
inline void PrintTo(const Launch& launch, std::ostream* out) {
  *out << "{" << text::ToUtf8(launch.program) << " | " << text::ToUtf8(launch.args) << "}";
}
}  // namespace platform::shell

namespace {

// File types and their open commands live under ClassesRoot. A missing key and a value that cannot
// be read as text both give nullopt.
std::optional<std::u16string> DefaultValue(std::u16string_view keyPath) {
  auto key = platform::registry::Key::Open(platform::registry::Root::ClassesRoot, keyPath);
  std::u16string value;
  if (!key || key->GetString(u"", value) != platform::registry::Status::Ok) return std::nullopt;
  return value;
}

class ShellExecuteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::shell::ClearLaunched();
    // The runner captures the fixture, so TearDown has to remove it before the fixture is
    // destroyed. It notes the call before it answers, so a refused start still shows in runs_.
    platform::shell::SetProgramRunner(
        [this](const std::u16string& program, const std::u16string& args) {
          runs_.push_back({program, args});
          return runnerAnswer_;
        });
    // A start fails when the program file does not exist. Its contents do not matter here, because
    // the runner executes nothing.
    device_.WriteFile(kCalc, "");
    device_.WriteFile(kViewer, "");
  }
  void TearDown() override {
    platform::shell::SetProgramRunner({});
    platform::shell::ClearLaunched();
  }

  bool Open(std::u16string_view file, std::u16string_view parameters = u"") {
    return platform::shell::Execute(u"Open", file, parameters);
  }

  tstest::TempDevice device_;
  std::vector<Launch> runs_;
  // What the runner answers; false plays a program that could not be started.
  bool runnerAnswer_ = true;
};

TEST_F(ShellExecuteTest, ProgramStartsWithTheParameters) {
  // The verb is in lower case here and capitalised in the Open helper; both are accepted.
  ASSERT_TRUE(platform::shell::Execute(u"open", kCalc, u"/x \"two words\""));
  const std::vector<Launch> expected = {{std::u16string(kCalc), u"/x \"two words\""}};
  EXPECT_EQ(runs_, expected);
  EXPECT_EQ(Launched(), expected);
  EXPECT_EQ(LaunchHistory(), expected);
}

TEST_F(ShellExecuteTest, ShortcutStartsItsTargetWithItsArgumentsThenTheParameters) {
  device_.WriteFile(u"\\Program Files\\Game\\game.exe", "");
  // A shortcut holds a length, a hash sign and the command. The length counts the characters after
  // the sign: 30 for the quoted path and 9 for the blank and the arguments make 39.
  device_.WriteFile(u"\\Windows\\Start Menu\\Game.lnk",
                    R"(39#"\Program Files\Game\game.exe" -level 2)");
  ASSERT_TRUE(Open(u"\\Windows\\Start Menu\\Game.lnk"));
  ASSERT_TRUE(Open(u"\\Windows\\Start Menu\\Game.lnk", u"--fast"));
  // Parameters of the call come after the shortcut's own arguments, with one blank between.
  const std::vector<Launch> expected = {{u"\\Program Files\\Game\\game.exe", u"-level 2"},
                                        {u"\\Program Files\\Game\\game.exe", u"-level 2 --fast"}};
  EXPECT_EQ(runs_, expected);
}

TEST_F(ShellExecuteTest, DocumentOpensInTheStockProgramOfItsType) {
  device_.WriteFile(u"\\My Documents\\Trip Notes.htm", "<html/>");
  device_.WriteFile(u"\\Windows\\readme.txt", "text");
  ASSERT_TRUE(Open(u"\\My Documents\\Trip Notes.htm"));
  ASSERT_TRUE(Open(u"\\Windows\\readme.txt"));
  // The document's path takes the place of %1 and gets quotes only if it holds a blank: Trip
  // Notes.htm does, readme.txt does not.
  const std::vector<Launch> expected = {
      {std::u16string(kViewer), u"\"\\My Documents\\Trip Notes.htm\""},
      {std::u16string(kViewer), u"\\Windows\\readme.txt"}};
  EXPECT_EQ(runs_, expected);
  // The stock association is now the device's own.
  EXPECT_EQ(DefaultValue(u".htm"), u"htmlfile");
  // The lookup takes two steps: the extension names a type, and the key of that type holds the
  // command.
  EXPECT_EQ(DefaultValue(u"htmlfile\\Shell\\Open\\Command"), u"\\Windows\\iexplore.exe %1");
}

TEST_F(ShellExecuteTest, AssociationOfTheDeviceComesBeforeTheStockOne) {
  using platform::registry::Key;
  using platform::registry::Root;
  Key::Create(Root::ClassesRoot, u".txt")->SetString(u"", u"notesfile");
  // This command already has quotes around %1, so a path with a blank must end up with one pair,
  // not two. What follows %1 is passed on as it stands.
  Key::Create(Root::ClassesRoot, u"notesfile\\Shell\\Open\\Command")
      ->SetString(u"", u"\"\\Program Files\\Notes\\notes.exe\" \"%1\" /view");
  device_.WriteFile(u"\\Program Files\\Notes\\notes.exe", "");
  device_.WriteFile(u"\\My Documents\\a b.txt", "");
  ASSERT_TRUE(Open(u"\\My Documents\\a b.txt"));
  const std::vector<Launch> expected = {
      {u"\\Program Files\\Notes\\notes.exe", u"\"\\My Documents\\a b.txt\" /view"}};
  EXPECT_EQ(runs_, expected);
  EXPECT_EQ(platform::shell::GetOpenCommand(u".TXT"),
            u"\"\\Program Files\\Notes\\notes.exe\" \"%1\" /view");
  // Only an extension by itself has a command; one with a further path part does not.
  EXPECT_EQ(platform::shell::GetOpenCommand(u".txt\\Shell"), std::nullopt);
}

TEST_F(ShellExecuteTest, FailedStartHasNoEffect) {
  device_.WriteFile(u"\\My Documents\\data.qqq", "");
  device_.WriteFile(u"\\My Documents\\song.mp3", "");  // the stock player is not installed
  // Broken announces 99 characters but only 17 follow, so it cannot be read. Gone is well formed
  // and fails because its target is missing.
  device_.WriteFile(u"\\Windows\\Broken.lnk", "99#\\Windows\\calc.exe");
  device_.WriteFile(u"\\Windows\\Gone.lnk", "20#\\Windows\\missing.exe");
  // These two point at each other, so following shortcuts has to give up instead of going round
  // forever.
  device_.WriteFile(u"\\Windows\\Ping.lnk", "17#\\Windows\\Pong.lnk");
  device_.WriteFile(u"\\Windows\\Pong.lnk", "17#\\Windows\\Ping.lnk");
  struct Case {
    std::u16string_view verb;
    std::u16string_view file;
  };
  // Besides the files above, a folder, a path that climbs above the device's root and an
  // unsupported verb on an existing program must all fail.
  const Case cases[] = {
      {u"Open", u"\\Windows\\missing.exe"},
      {u"Open", u"\\My Documents\\data.qqq"},
      {u"Open", u"\\My Documents\\song.mp3"},
      {u"Open", u"\\Windows\\Broken.lnk"},
      {u"Open", u"\\Windows\\Gone.lnk"},
      {u"Open", u"\\Windows\\Ping.lnk"},
      {u"Open", u"\\My Documents"},
      {u"Open", u"\\..\\..\\bin\\sh"},
      {u"Print", kCalc},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(platform::shell::Execute(c.verb, c.file, u"")) << platform::text::ToUtf8(c.file);
  }
  // These starts fail before the runner is asked, so no trace may be left in any of the three
  // places.
  EXPECT_TRUE(runs_.empty());
  EXPECT_TRUE(Launched().empty());
  EXPECT_TRUE(LaunchHistory().empty());
}

TEST_F(ShellExecuteTest, StartTheRunnerRefusesIsNotRecorded) {
  runnerAnswer_ = false;
  EXPECT_FALSE(Open(kCalc));
  // The runner was asked once, so the refusal is its own; only a start it accepts is recorded.
  EXPECT_EQ(runs_.size(), 1u);
  EXPECT_TRUE(Launched().empty());
  EXPECT_TRUE(LaunchHistory().empty());
}

TEST_F(ShellExecuteTest, WithoutARunnerTheStartIsOnlyRecorded) {
  platform::shell::SetProgramRunner({});
  // With no runner set, Execute still resolves the file and answers true.
  ASSERT_TRUE(Open(kCalc, u"/y"));
  EXPECT_TRUE(runs_.empty());
  EXPECT_EQ(Launched(), (std::vector<Launch>{{std::u16string(kCalc), u"/y"}}));
}

TEST_F(ShellExecuteTest, LaunchHistoryIsNewestFirstWithOneEntryPerProgram) {
  device_.WriteFile(u"\\My Documents\\page.htm", "");
  ASSERT_TRUE(Open(kCalc, u"/a"));
  ASSERT_TRUE(Open(u"\\My Documents\\page.htm"));
  ASSERT_TRUE(Open(u"\\WINDOWS\\CALC.EXE", u"/b"));
  // Programs match in any case, so the third start replaces the first entry and brings its own
  // spelling and /b. The page counts as a start of the viewer, with the document as argument.
  const std::vector<Launch> expected = {{u"\\WINDOWS\\CALC.EXE", u"/b"},
                                        {std::u16string(kViewer), u"\"\\My Documents\\page.htm\""}};
  EXPECT_EQ(LaunchHistory(), expected);

  // It lives in the device's registry, not in this process.
  platform::shell::ClearLaunched();
  platform::device::Close();
  std::string error;
  ASSERT_TRUE(platform::device::Open(device_.folder(), &error)) << error;
  EXPECT_EQ(LaunchHistory(), expected);
}

TEST_F(ShellExecuteTest, LaunchHistoryKeepsTheLatestPrograms) {
  // Four more than the history holds, so program0 to program3 drop out and program4 is the oldest
  // left, whatever the size is.
  const int starts = static_cast<int>(platform::shell::kLaunchHistorySize) + 4;
  for (int i = 0; i < starts; ++i) {
    std::u16string program = Utf16("\\Windows\\program" + std::to_string(i) + ".exe");
    device_.WriteFile(program, "");
    ASSERT_TRUE(Open(program));
  }
  std::vector<Launch> history = LaunchHistory();
  ASSERT_EQ(history.size(), platform::shell::kLaunchHistorySize);
  EXPECT_EQ(history.front().program,
            Utf16("\\Windows\\program" + std::to_string(starts - 1) + ".exe"));
  EXPECT_EQ(history.back().program, u"\\Windows\\program4.exe");
  // The list in the process has no such limit and still holds every start.
  EXPECT_EQ(Launched().size(), static_cast<size_t>(starts));
}

}  // namespace
