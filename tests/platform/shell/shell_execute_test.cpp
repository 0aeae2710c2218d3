/*
 * Checks how the shell starts things: a program directly, a shortcut through its target, a
 * document through the open command registered for its extension. The fixture puts a fake runner
 * at the end of that path, so a test sees in runs_ what would have started and sets the runner's
 * answer itself. A start that succeeds goes into Launched and LaunchHistory; one that fails leaves
 * a message that waits for ShowFailedStarts. Launches, messages and the runner are not part of the
 * fixture object, so they are cleared around each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/host/device.h"
#include "platform/host/shell.h"
#include "platform/host/ui.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "support/temp_device.h"

namespace {

using platform::shell::Launch;
using platform::shell::Launched;
using platform::shell::LaunchHistory;

constexpr std::u16string_view kCalc = u"\\Windows\\calc.exe";
// The program that the stock associations name for .htm and .txt files.
constexpr std::u16string_view kViewer = u"\\Windows\\iexplore.exe";

// For paths built with std::to_string, which yields only narrow text.
std::u16string Utf16(const std::string& s) { return platform::text::FromUtf8(s); }

}  // namespace

namespace platform::shell {
// gtest finds this by argument-dependent lookup, so it has to stand in the namespace of Launch and
// not in the unnamed one. A failed comparison then prints program and arguments as readable UTF-8.
inline void PrintTo(const Launch& launch, std::ostream* out) {
  *out << "{" << text::ToUtf8(launch.program) << " | " << text::ToUtf8(launch.args) << "}";
}
}  // namespace platform::shell

namespace {

// Reads the default value of a key under ClassesRoot. A missing key, a missing default value and
// one that is not a string all give nullopt.
std::optional<std::u16string> DefaultValue(std::u16string_view keyPath) {
  auto key = platform::registry::Key::Open(platform::registry::Root::ClassesRoot, keyPath);
  std::u16string value;
  if (!key || key->GetString(u"", value) != platform::registry::Status::Ok) return std::nullopt;
  return value;
}

// Holds the device and the fake runner's record. The runner refers to this object, so it must be
// removed before the object goes away.
class ShellExecuteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::shell::ClearLaunched();
    platform::shell::ClearFailedStarts();
    platform::ui::ClearMessageBoxes();
    platform::shell::SetProgramRunner(
        [this](const std::u16string& program, const std::u16string& args) {
          // Recorded before answering, so a refused start still shows up in runs_.
          runs_.push_back({program, args});
          return runnerAnswer_;
        });
    // Empty files are enough: the shell needs the programs to exist, and the fake runner never
    // executes them.
    device_.WriteFile(kCalc, "");
    device_.WriteFile(kViewer, "");
  }
  void TearDown() override {
    // The runner holds this fixture's address; left in place, it would be called after the fixture
    // is destroyed.
    platform::shell::SetProgramRunner({});
    platform::shell::ClearLaunched();
    platform::shell::ClearFailedStarts();
    platform::ui::ClearMessageBoxes();
  }

  // The verb is capitalised here and lower case in the first test; the shell must accept both.
  bool Open(std::u16string_view file, std::u16string_view parameters = u"") {
    return platform::shell::Execute(u"Open", file, parameters);
  }

  tstest::TempDevice device_;
  std::vector<Launch> runs_;
  // What the runner reports back to the shell; false plays a program that could not be started.
  bool runnerAnswer_ = true;
};

TEST_F(ShellExecuteTest, ProgramStartsWithTheParameters) {
  // The parameters reach the runner as one string, quotes included, and are not split into words.
  ASSERT_TRUE(platform::shell::Execute(u"open", kCalc, u"/x \"two words\""));
  const std::vector<Launch> expected = {{std::u16string(kCalc), u"/x \"two words\""}};
  EXPECT_EQ(runs_, expected);
  EXPECT_EQ(Launched(), expected);
  EXPECT_EQ(LaunchHistory(), expected);
}

TEST_F(ShellExecuteTest, ShortcutStartsItsTargetWithItsArgumentsThenTheParameters) {
  device_.WriteFile(u"\\Program Files\\Game\\game.exe", "");
  // The number before # is the length of the command after it: the quoted path takes 30
  // characters, the space and "-level 2" another 9, which makes 39.
  device_.WriteFile(u"\\Windows\\Start Menu\\Game.lnk",
                    R"(39#"\Program Files\Game\game.exe" -level 2)");
  ASSERT_TRUE(Open(u"\\Windows\\Start Menu\\Game.lnk"));
  ASSERT_TRUE(Open(u"\\Windows\\Start Menu\\Game.lnk", u"--fast"));
  // The target loses its quotes when it becomes the program. The shortcut's own arguments come
  // first, and parameters of the call follow after a space.
  const std::vector<Launch> expected = {{u"\\Program Files\\Game\\game.exe", u"-level 2"},
                                        {u"\\Program Files\\Game\\game.exe", u"-level 2 --fast"}};
  EXPECT_EQ(runs_, expected);
}

TEST_F(ShellExecuteTest, DocumentOpensInTheStockProgramOfItsType) {
  device_.WriteFile(u"\\My Documents\\Trip Notes.htm", "<html/>");
  device_.WriteFile(u"\\Windows\\readme.txt", "text");
  ASSERT_TRUE(Open(u"\\My Documents\\Trip Notes.htm"));
  ASSERT_TRUE(Open(u"\\Windows\\readme.txt"));
  // The document's path replaces %1 in the command. It gains quotes only when it contains a space,
  // as "Trip Notes.htm" does and readme.txt does not.
  const std::vector<Launch> expected = {
      {std::u16string(kViewer), u"\"\\My Documents\\Trip Notes.htm\""},
      {std::u16string(kViewer), u"\\Windows\\readme.txt"}};
  EXPECT_EQ(runs_, expected);
  // The stock association is now the device's own.
  EXPECT_EQ(DefaultValue(u".htm"), u"htmlfile");
  // The extension leads to a file type, and the command is looked up under that type, with %1
  // still unfilled.
  EXPECT_EQ(DefaultValue(u"htmlfile\\Shell\\Open\\Command"), u"\\Windows\\iexplore.exe %1");
}

TEST_F(ShellExecuteTest, AssociationOfTheDeviceComesBeforeTheStockOne) {
  using platform::registry::Key;
  using platform::registry::Root;
  Key::Create(Root::ClassesRoot, u".txt")->SetString(u"", u"notesfile");
  // This command already has quotes around %1, so the path with a space must end up in one pair,
  // not two, and the /view behind it must be kept.
  Key::Create(Root::ClassesRoot, u"notesfile\\Shell\\Open\\Command")
      ->SetString(u"", u"\"\\Program Files\\Notes\\notes.exe\" \"%1\" /view");
  device_.WriteFile(u"\\Program Files\\Notes\\notes.exe", "");
  device_.WriteFile(u"\\My Documents\\a b.txt", "");
  ASSERT_TRUE(Open(u"\\My Documents\\a b.txt"));
  const std::vector<Launch> expected = {
      {u"\\Program Files\\Notes\\notes.exe", u"\"\\My Documents\\a b.txt\" /view"}};
  EXPECT_EQ(runs_, expected);
  // The extension matches in any case, and the command comes back as stored, without a document
  // filled in.
  EXPECT_EQ(platform::shell::GetOpenCommand(u".TXT"),
            u"\"\\Program Files\\Notes\\notes.exe\" \"%1\" /view");
  // Only a bare extension is accepted, not a longer key path that begins with one.
  EXPECT_EQ(platform::shell::GetOpenCommand(u".txt\\Shell"), std::nullopt);
}

// Nothing starts, and the shell's message waits until the caller has returned: it shows only when
// the emulator asks for it, titled with what was started and naming what is missing.
TEST_F(ShellExecuteTest, FailedStartHasNoEffectButTheShellsMessageAfterTheCall) {
  device_.WriteFile(u"\\My Documents\\data.qqq", "");
  device_.WriteFile(u"\\My Documents\\song.mp3", "");  // the stock player is not installed
  // The length says 99 but only 17 characters follow, so the shortcut cannot be read.
  device_.WriteFile(u"\\Windows\\Broken.lnk", "99#\\Windows\\calc.exe");
  device_.WriteFile(u"\\Windows\\Gone.lnk", "20#\\Windows\\missing.exe");
  // Two shortcuts that point at each other: following them must end in a failure and not go round
  // forever.
  device_.WriteFile(u"\\Windows\\Ping.lnk", "17#\\Windows\\Pong.lnk");
  device_.WriteFile(u"\\Windows\\Pong.lnk", "17#\\Windows\\Ping.lnk");
  const std::u16string notFound = u". Make sure the path and file name are correct.";
  struct Case {
    std::u16string_view verb;
    std::u16string_view file;
    std::u16string caption;  // empty: no message
    std::u16string text;
  };
  // The caption names what the caller asked for, a shortcut without its .lnk, while the text names
  // what is missing: opening song.mp3 complains about wmplayer.exe. A folder counts as a document
  // without a program. An unsupported verb fails silently, even for a program that exists.
  const Case cases[] = {
      {u"Open", u"\\Windows\\missing.exe", u"missing.exe",
       u"Cannot find \"\\Windows\\missing.exe\"" + notFound},
      {u"Open", u"\\My Documents\\data.qqq", u"data.qqq",
       u"There is no program associated with \"data.qqq\"."},
      {u"Open", u"\\My Documents\\song.mp3", u"song.mp3",
       u"Cannot find \"\\Windows\\wmplayer.exe\"" + notFound},
      {u"Open", u"\\Windows\\Broken.lnk", u"Broken", u"\"Broken.lnk\" cannot be started."},
      {u"Open", u"\\Windows\\Gone.lnk", u"Gone",
       u"Cannot find \"\\Windows\\missing.exe\"" + notFound},
      {u"Open", u"\\Windows\\Ping.lnk", u"Ping", u"\"Ping.lnk\" cannot be started."},
      {u"Open", u"\\My Documents", u"My Documents",
       u"There is no program associated with \"My Documents\"."},
      {u"Open", u"\\..\\..\\bin\\sh", u"sh", u"Cannot find \"\\..\\..\\bin\\sh\"" + notFound},
      {u"Print", kCalc, u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::text::ToUtf8(c.file));
    // Boxes from the previous case would otherwise be counted in this one.
    platform::ui::ClearMessageBoxes();
    EXPECT_FALSE(platform::shell::Execute(c.verb, c.file, u""));
    EXPECT_TRUE(platform::ui::ShownMessageBoxes().empty()) << "not inside the call";
    platform::shell::ShowFailedStarts();
    const auto shown = platform::ui::ShownMessageBoxes();
    if (c.caption.empty()) {
      EXPECT_TRUE(shown.empty());
      continue;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(platform::text::ToUtf8(shown[0].caption), platform::text::ToUtf8(c.caption));
    EXPECT_EQ(platform::text::ToUtf8(shown[0].text), platform::text::ToUtf8(c.text));
    EXPECT_EQ(shown[0].style, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
  }
  // Checked once after the loop: in none of the cases was the runner called or a start recorded.
  EXPECT_TRUE(runs_.empty());
  EXPECT_TRUE(Launched().empty());
  EXPECT_TRUE(LaunchHistory().empty());
}

TEST_F(ShellExecuteTest, StartTheRunnerRefusesIsNotRecordedAndSaysSo) {
  runnerAnswer_ = false;
  EXPECT_FALSE(Open(kCalc));
  // The runner was asked once and said no; a start is recorded only on its yes.
  EXPECT_EQ(runs_.size(), 1u);
  EXPECT_TRUE(Launched().empty());
  EXPECT_TRUE(LaunchHistory().empty());
  platform::shell::ShowFailedStarts();
  const auto shown = platform::ui::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, u"\"calc.exe\" cannot be started.");
}

TEST_F(ShellExecuteTest, MessagesOfFailedStartsCanBeForgottenBeforeTheyShow) {
  EXPECT_FALSE(Open(u"\\Windows\\missing.exe"));
  EXPECT_FALSE(Open(u"\\Windows\\gone.exe"));
  // Both waiting messages are dropped, so the next call has nothing to show.
  platform::shell::ClearFailedStarts();
  platform::shell::ShowFailedStarts();
  EXPECT_TRUE(platform::ui::ShownMessageBoxes().empty());
}

TEST_F(ShellExecuteTest, WithoutARunnerTheStartIsOnlyRecorded) {
  // An empty function removes the runner. Execute then succeeds without starting anything, and the
  // launch is still recorded.
  platform::shell::SetProgramRunner({});
  ASSERT_TRUE(Open(kCalc, u"/y"));
  EXPECT_TRUE(runs_.empty());
  EXPECT_EQ(Launched(), (std::vector<Launch>{{std::u16string(kCalc), u"/y"}}));
}

TEST_F(ShellExecuteTest, LaunchHistoryIsNewestFirstWithOneEntryPerProgram) {
  device_.WriteFile(u"\\My Documents\\page.htm", "");
  ASSERT_TRUE(Open(kCalc, u"/a"));
  ASSERT_TRUE(Open(u"\\My Documents\\page.htm"));
  ASSERT_TRUE(Open(u"\\WINDOWS\\CALC.EXE", u"/b"));
  // Three starts give two entries. CALC.EXE counts as the same program as calc.exe, so its entry
  // moves to the front and takes the spelling and arguments of the latest start.
  const std::vector<Launch> expected = {{u"\\WINDOWS\\CALC.EXE", u"/b"},
                                        {std::u16string(kViewer), u"\"\\My Documents\\page.htm\""}};
  EXPECT_EQ(LaunchHistory(), expected);

  // It lives in the device's registry, not in this process.
  platform::shell::ClearLaunched();
  platform::device::Close();
  std::string error;
  // Reopening the same folder must bring the history back in the same order.
  ASSERT_TRUE(platform::device::Open(device_.folder(), &error)) << error;
  EXPECT_EQ(LaunchHistory(), expected);
}

TEST_F(ShellExecuteTest, LaunchHistoryKeepsTheLatestPrograms) {
  // Four more than the history holds, so program0 to program3 drop out and program4 is the oldest
  // one left.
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
  // The list of launches has no such limit and keeps every start.
  EXPECT_EQ(Launched().size(), static_cast<size_t>(starts));
}

}  // namespace
