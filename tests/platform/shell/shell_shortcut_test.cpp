/*
 * Checks the text form of a shortcut, a character count, "#", a target that may be quoted and
 * optional arguments, in both directions. The first two tests feed strings straight to the parser
 * and compare the optional result, with nullopt standing for a refusal. The last two go through
 * files on a temporary device, where a shortcut that was written has to come back equal and one
 * that could not come back equal has to be turned down when it is written.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/shell.h"
#include "platform/text.h"
#include "support/temp_device.h"

namespace platform::shell {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Shortcut; elsewhere a failed comparison would no longer print the target and arguments as text.
inline void PrintTo(const Shortcut& shortcut, std::ostream* out) {
  *out << "{" << text::ToUtf8(shortcut.target) << " | " << text::ToUtf8(shortcut.args) << "}";
}
}  // namespace platform::shell

namespace {

using platform::shell::Shortcut;

struct ShortcutCase {
  std::u16string_view text;
  std::optional<Shortcut> expected;
};

// The count covers everything after "#", quotes and separating space included. In the first case
// the path has 28 characters, 30 with its quotes, and the space and "-level 2" add 9, which gives
// 39.
TEST(ShellShortcut, ParsesCountedTargetAndArguments) {
  const ShortcutCase cases[] = {
      {uR"(39#"\Program Files\Game\game.exe" -level 2)",
       Shortcut{uR"(\Program Files\Game\game.exe)", u"-level 2"}},
      {uR"(30#"\Program Files\Game\game.exe")", Shortcut{uR"(\Program Files\Game\game.exe)", u""}},
      {uR"(20#\Windows\calc.exe /x)", Shortcut{uR"(\Windows\calc.exe)", u"/x"}},
      {uR"(17#\Windows\calc.exe)", Shortcut{uR"(\Windows\calc.exe)", u""}},
      // The line end an editor adds after the counted text is not counted.
      {u"17#\\Windows\\calc.exe\r\n", Shortcut{uR"(\Windows\calc.exe)", u""}},
  };
  for (const ShortcutCase& c : cases) {
    EXPECT_EQ(platform::shell::ParseShortcut(c.text), c.expected) << platform::text::ToUtf8(c.text);
  }
}

TEST(ShellShortcut, RefusesTextThatIsNotAShortcut) {
  const std::u16string_view cases[] = {
      uR"(18#\Windows\calc.exe)",         // count too large
      uR"(16#\Windows\calc.exe)",         // count too small
      uR"(\Windows\calc.exe)",            // no count
      uR"(#\Windows\calc.exe)",           // empty count
      uR"(1x#\Windows\calc.exe)",         // not a number
      uR"(17 \Windows\calc.exe)",         // no "#"
      uR"(18#"\Windows\calc.exe)",        // unclosed quote
      uR"(0#)",                           // no target
      uR"(2#"")",                         // empty quoted target
      uR"(000000017#\Windows\calc.exe)",  // a count longer than any path needs
  };
  // Most rows break one rule and keep the rest right, so that no other check can refuse them
  // first: the unclosed quote still has a true count, 1 + 17 = 18.
  for (std::u16string_view text : cases) {
    EXPECT_EQ(platform::shell::ParseShortcut(text), std::nullopt) << platform::text::ToUtf8(text);
  }
}

TEST(ShellShortcut, WrittenShortcutReadsBackWithItsSpacedTarget) {
  tstest::TempDevice device;
  const Shortcut shortcut{uR"(\Program Files\Tamsel\TSConfig.exe)", u"/install now"};
  // The target holds a space, so it is written in quotes: 34 + 2 characters, a space and 12 of
  // arguments make 49.
  EXPECT_EQ(platform::shell::FormatShortcut(shortcut),
            uR"(49#"\Program Files\Tamsel\TSConfig.exe" /install now)");
  ASSERT_TRUE(platform::shell::WriteShortcut(u"\\Windows\\Setup.lnk", shortcut));
  // Read under another letter case than it was written, so this also needs the path lookup to
  // ignore case.
  EXPECT_EQ(platform::shell::ReadShortcut(u"\\windows\\setup.LNK"), shortcut);
  EXPECT_EQ(platform::shell::ReadShortcut(u"\\Windows\\Missing.lnk"), std::nullopt);
}

TEST(ShellShortcut, WrittenShortcutsReadBackExactlyOrAreRefused) {
  tstest::TempDevice device;
  // Line ends and a NUL inside the arguments are counted, unlike the line end an editor adds after
  // the text, so reading must keep them. The NUL case passes its length, 4, because a plain
  // literal would end at the NUL.
  const Shortcut exact[] = {
      {uR"(\Windows\calc.exe)", u"line\r"},
      {uR"(\Windows\calc.exe)", u"line\n"},
      {uR"(\Windows\calc.exe)", u"line\r\n"},
      {uR"(\Windows\calc.exe)", std::u16string(u"nul\0", 4)},
      {uR"(\My Documents\a b.txt)", u"\r"},
  };
  for (const Shortcut& shortcut : exact) {
    // Each pass overwrites the same file. Neighbouring cases differ, so a write that left the old
    // content in place would fail the comparison.
    ASSERT_TRUE(platform::shell::WriteShortcut(u"\\Windows\\Round.lnk", shortcut));
    EXPECT_EQ(platform::shell::ReadShortcut(u"\\Windows\\Round.lnk"), shortcut);
  }
  const Shortcut refused[] = {
      {u"", u"x"},
      {uR"(\Windows\"odd".exe)", u""},
      {uR"(\Windows\calc.exe)", u" leading"},
      {uR"(\Windows\calc.exe)", u"trailing "},
  };
  for (const Shortcut& shortcut : refused) {
    EXPECT_FALSE(platform::shell::WriteShortcut(u"\\Windows\\Odd.lnk", shortcut));
  }
  // A refusal must not leave a readable shortcut behind either.
  EXPECT_EQ(platform::shell::ReadShortcut(u"\\Windows\\Odd.lnk"), std::nullopt);
}

}  // namespace
