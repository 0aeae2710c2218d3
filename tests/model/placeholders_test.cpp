/*
 * Checks how a leading folder of a path is swapped for a placeholder name and back, using a table
 * of name and folder rows. Both directions rest on a match of whole leading names that ignores
 * letter case, but they choose differently: expanding takes the first row that matches, collapsing
 * the longest folder. Results are held to a path buffer, where expanding cuts the text and
 * collapsing leaves the path alone if it would not fit. The last tests build the table from a
 * simulated device instead of fixed rows.
 */
#include "model/placeholders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/device.h"
#include "support/temp_device.h"

namespace ts {
namespace {

// The result is the length of the matched prefix, or 0 for none. The prefix must end where the
// path ends or a separator follows: \Windows matches 8 characters of \Windows\calc.exe but none of
// \WindowsOld\a. An empty prefix also gives 0, so it looks the same as no match.
TEST(PathPrefixMatch, MatchesWholeLeadingNamesWithoutRegardToCase) {
  struct Case {
    std::u16string_view path;
    std::u16string_view prefix;
    uint32_t expected;
  };
  const Case cases[] = {
      {u"\\Windows\\calc.exe", u"\\Windows", 8},
      {u"\\windows", u"\\WINDOWS", 8},
      {u"\\WindowsOld\\a", u"\\Windows", 0},
      {u"\\Win", u"\\Windows", 0},
      {u"\\Windows\\a", u"", 0},
      {u"%CSIDL_PROGRAM_FILES%\\a", u"%CSIDL_PROGRAMS%", 0},
      {u"%csidl_programs%\\a", u"%CSIDL_PROGRAMS%", 16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PathPrefixMatch(c.path, c.prefix), c.expected)
        << std::string(c.path.begin(), c.path.end());
  }
}

// Three of these folders nest: \Windows, \Windows\Start Menu and its Programs folder. That makes
// the choice of row visible when collapsing.
PlaceholderTable StockTable() {
  return PlaceholderTable({
      {u"%CSIDL_PERSONAL%", u"\\My Documents"},
      {u"%CSIDL_PROGRAMS%", u"\\Windows\\Start Menu\\Programs"},
      {u"%CSIDL_PROGRAM_FILES%", u"\\Program Files"},
      {u"%CSIDL_STARTMENU%", u"\\Windows\\Start Menu"},
      {u"%CSIDL_WINDOWS%", u"\\Windows"},
  });
}

struct RewriteCase {
  std::u16string_view path;
  std::u16string_view expected;
};

// For failure messages only; characters outside ASCII do not survive the conversion.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

TEST(ExpandPlaceholders, ReplacesOnlyALeadingKnownPlaceholder) {
  // A name counts only at the start of the path and only if the path ends there or a backslash or
  // slash follows. An x or a second % after it leaves the path as it is. The separators of the
  // rest are kept, so a slash stays a slash.
  const RewriteCase cases[] = {
      {u"%csidl_windows%\\calc.exe", u"\\Windows\\calc.exe"},
      {u"%CSIDL_WINDOWS%", u"\\Windows"},
      {u"%CSIDL_WINDOWS%x\\a", u"%CSIDL_WINDOWS%x\\a"},
      {u"%CSIDL_WINDOWS%/a.exe", u"\\Windows/a.exe"},
      {u"%CSIDL_PROGRAM_FILES%\\Tamsel\\TSConfig.exe", u"\\Program Files\\Tamsel\\TSConfig.exe"},
      {u"%CSIDL_PROGRAMS%\\Games\\Solitaire.lnk",
       u"\\Windows\\Start Menu\\Programs\\Games\\Solitaire.lnk"},
      {u"%CSIDL_FONTS%\\tahoma.ttf", u"%CSIDL_FONTS%\\tahoma.ttf"},  // no row on this device
      {u"\\Windows\\a/b", u"\\Windows\\a/b"},
      {u"x%CSIDL_WINDOWS%", u"x%CSIDL_WINDOWS%"},
      {u"%CSIDL_WINDOWS", u"%CSIDL_WINDOWS"},
      {u"%CSIDL_WINDOWS\\a%", u"%CSIDL_WINDOWS\\a%"},
      {u"%CSIDL_WINDOWS%%\\a", u"%CSIDL_WINDOWS%%\\a"},
      {u"%%\\a", u"%%\\a"},
      {u"%", u"%"},
      {u"", u""},
  };
  const PlaceholderTable table = StockTable();
  for (const RewriteCase& c : cases) {
    std::u16string path(c.path);
    ExpandPlaceholders(table, path);
    EXPECT_EQ(path, c.expected) << Narrow(c.path);
  }
}

// Placeholders of any table, even ones that nest or share no first character: the first row
// whose name matches wins, whatever the length of the others.
TEST(ExpandPlaceholders, TheFirstMatchingRowWins) {
  // The longer name stands before the shorter one it begins with, so %A%\B%\f takes the first row
  // and gives \one\f. With the rows turned round in shortFirst, the same path stops at %A% and
  // gives \two\B%\f.
  const PlaceholderTable nested(
      {{u"%A%\\B%", u"\\one"}, {u"%A%", u"\\two"}, {u"x%", u"\\three"}, {u"%LONGER%", u"\\four"}});
  const PlaceholderTable shortFirst({{u"%A%", u"\\two"}, {u"%A%\\B%", u"\\one"}});
  // Names closed by a letter, which a path may hold in either case.
  const PlaceholderTable letters({{u"QabQ", u"\\q"}, {u"QabQcQ", u"\\long"}});
  struct Case {
    // A reference, so the tables above must live as long as the cases.
    const PlaceholderTable& table;
    std::u16string_view path;
    std::u16string_view expected;
  };
  const Case cases[] = {
      {nested, u"%A%\\B%\\f", u"\\one\\f"},
      {nested, u"%a%\\c", u"\\two\\c"},
      {nested, u"%A%", u"\\two"},
      {nested, u"%A%x", u"%A%x"},
      {nested, u"X%\\y", u"\\three\\y"},
      {nested, u"%longer%/f", u"\\four/f"},
      {shortFirst, u"%A%\\B%\\f", u"\\two\\B%\\f"},
      {letters, u"qABq\\f", u"\\q\\f"},
      {letters, u"qabqcq", u"\\long"},
      {letters, u"qabqc\\f", u"qabqc\\f"},
  };
  for (const Case& c : cases) {
    std::u16string path(c.path);
    ExpandPlaceholders(c.table, path);
    EXPECT_EQ(path, c.expected) << Narrow(c.path);
  }
}

TEST(CollapsePlaceholders, ReplacesTheLongestLeadingFolder) {
  // The first path lies in three of the folders, with 8, 19 and 28 characters, and the longest
  // wins although \Windows would match too. A slash in the path matches a backslash in the folder,
  // and the rest of the path keeps its own spelling.
  const RewriteCase cases[] = {
      {u"\\windows\\start menu\\programs\\Games\\Solitaire.lnk",
       u"%CSIDL_PROGRAMS%\\Games\\Solitaire.lnk"},
      {u"\\Windows\\Start Menu\\Settings.lnk", u"%CSIDL_STARTMENU%\\Settings.lnk"},
      {u"\\Windows", u"%CSIDL_WINDOWS%"},
      {u"\\WINDOWS\\Calc.exe", u"%CSIDL_WINDOWS%\\Calc.exe"},
      {u"/Windows/a.exe", u"%CSIDL_WINDOWS%/a.exe"},
      {u"\\WindowsOld\\a.exe", u"\\WindowsOld\\a.exe"},
      {u"\\Storage Card\\a.exe", u"\\Storage Card\\a.exe"},
      {u"", u""},
  };
  const PlaceholderTable table = StockTable();
  for (const RewriteCase& c : cases) {
    std::u16string path(c.path);
    CollapsePlaceholders(table, path);
    EXPECT_EQ(path, c.expected) << Narrow(c.path);
  }
}

TEST(CollapsePlaceholders, OnEqualLengthTheEarlierRowWins) {
  // Both folders differ only in letter case, so each matches \DATA with five characters and only
  // the order of the rows can decide.
  const PlaceholderTable table({{u"%CSIDL_PERSONAL%", u"\\Data"}, {u"%CSIDL_APPDATA%", u"\\data"}});
  std::u16string path = u"\\DATA\\x";
  CollapsePlaceholders(table, path);
  EXPECT_EQ(path, u"%CSIDL_PERSONAL%\\x");
}

TEST(Placeholders, LettersOutsideAsciiMatchInEitherCase) {
  const PlaceholderTable table(
      {{u"%MES_DONN\u00C9ES%", u"\\Donn\u00E9es"}, {u"%CSIDL_WINDOWS%", u"\\Windows"}});
  struct Case {
    // Default arguments are not part of a function pointer's type, so the capacity has to be
    // passed explicitly in the call below.
    void (*rewrite)(const PlaceholderTable&, std::u16string&, size_t);
    RewriteCase paths;
  };
  // An accented letter matches its own other case but not the plain letter: \Donnees is another
  // folder than the one in the table.
  const Case cases[] = {
      {CollapsePlaceholders, {u"\\DONN\u00C9ES\\a", u"%MES_DONN\u00C9ES%\\a"}},
      {CollapsePlaceholders, {u"/donn\u00E9es/a", u"%MES_DONN\u00C9ES%/a"}},
      {CollapsePlaceholders, {u"\\Donnees\\a", u"\\Donnees\\a"}},
      {ExpandPlaceholders, {u"%mes_donn\u00E9es%\\a", u"\\Donn\u00E9es\\a"}},
      {ExpandPlaceholders, {u"%MES_DONNEES%\\a", u"%MES_DONNEES%\\a"}},
  };
  for (const Case& c : cases) {
    std::u16string path(c.paths.path);
    c.rewrite(table, path, kPathCapacity);
    EXPECT_EQ(path, c.paths.expected) << Narrow(c.paths.path);
  }
}

TEST(Placeholders, CollapseAndExpandRoundTrip) {
  const PlaceholderTable table = StockTable();
  for (std::u16string_view original :
       {u"\\Windows\\Start Menu\\Programs\\Games\\Solitaire.lnk", u"\\My Documents",
        u"\\Program Files\\Tamsel\\TamselShortcut.htm"}) {
    std::u16string path(original);
    CollapsePlaceholders(table, path);
    // Makes sure that collapsing did something, since a path left alone would pass the round trip
    // as well.
    EXPECT_NE(path, original);
    ExpandPlaceholders(table, path);
    EXPECT_EQ(path, original);
  }
}

TEST(Placeholders, ResultsAreCutToTheCapacity) {
  const PlaceholderTable table = StockTable();
  std::u16string path = u"%CSIDL_WINDOWS%\\calc.exe";
  // The capacity counts the terminator, so 10 leaves room for 9 of the 17 characters of
  // \Windows\calc.exe.
  ExpandPlaceholders(table, path, 10);
  EXPECT_EQ(path, u"\\Windows\\");  // 9 characters
  // A collapsed path that would not fit is kept whole instead of being cut.
  path = u"\\Windows\\calc.exe";
  // The collapsed path has 24 characters and needs a capacity of 25. With 16 it does not fit, and
  // the path stays whole even though its own 17 characters exceed that capacity too.
  CollapsePlaceholders(table, path, 16);
  EXPECT_EQ(path, u"\\Windows\\calc.exe");
  CollapsePlaceholders(table, path, 25);
  EXPECT_EQ(path, u"%CSIDL_WINDOWS%\\calc.exe");  // 24 characters
}

// %CSIDL_WINDOWS% is 7 characters longer than \Windows: a target near the buffer's end keeps its
// folder, so that it still names its file after being written and read back.
TEST(Placeholders, ATargetThatFitsIsNeverCutByItsPlaceholder) {
  const PlaceholderTable table = StockTable();
  // 252 + 7 = 259 still fits and is collapsed; 253 + 7 = 260 does not, so that path stays as it
  // is. 259 is the longest path the buffer holds. In each case expanding has to give back the
  // original.
  for (const size_t length : {252u, 253u, 259u}) {
    const std::u16string original = u"\\Windows\\" + std::u16string(length - 9, u'a');
    std::u16string path = original;
    CollapsePlaceholders(table, path);
    EXPECT_EQ(path.size(), length <= 252 ? length + 7 : length) << length;
    ExpandPlaceholders(table, path);
    EXPECT_EQ(path, original) << length;
  }
}

TEST(Placeholders, ResultsNeverExceedAPathBuffer) {
  const PlaceholderTable table = StockTable();
  std::u16string path = u"%CSIDL_PROGRAMS%\\" + std::u16string(300, u'a');
  // The full result would have 28 + 1 + 300 = 329 characters. The capacity of 1000 would allow
  // that, but the path buffer still limits it to 259.
  ExpandPlaceholders(table, path, 1000);
  EXPECT_EQ(path.size(), 259u);
  EXPECT_EQ(path.substr(0, 29), u"\\Windows\\Start Menu\\Programs\\");
  // Without a match a long path is left whole.
  std::u16string unmatched = u"\\Storage Card\\" + std::u16string(300, u'a');
  const std::u16string before = unmatched;
  ExpandPlaceholders(table, unmatched);
  EXPECT_EQ(unmatched, before);
}

std::vector<std::u16string> Names(const PlaceholderTable& table) {
  std::vector<std::u16string> names;
  for (const Placeholder& row : table.Rows()) names.push_back(row.name);
  return names;
}

TEST(PlaceholderTable, HoldsTheDeviceFoldersInTheFixedOrder) {
  // Set up before FromDevice is called, because the folders of the table are taken from the
  // current device.
  tstest::TempDevice device;
  const PlaceholderTable table = PlaceholderTable::FromDevice();
  // The order is by character code, which puts PROGRAMS before PROGRAM_FILES, as S comes before
  // the underscore. It matters because the earlier row wins when two folders match with equal
  // length.
  EXPECT_EQ(Names(table), (std::vector<std::u16string>{
                              u"%CSIDL_APPDATA%", u"%CSIDL_DESKTOP%", u"%CSIDL_FAVORITES%",
                              u"%CSIDL_FONTS%", u"%CSIDL_MYMUSIC%", u"%CSIDL_PERSONAL%",
                              u"%CSIDL_PROGRAMS%", u"%CSIDL_PROGRAM_FILES%", u"%CSIDL_RECENT%",
                              u"%CSIDL_SENDTO%", u"%CSIDL_STARTMENU%", u"%CSIDL_STARTUP%",
                              u"%CSIDL_TEMPLATES%", u"%CSIDL_WINDOWS%"}));
  EXPECT_EQ(table.Rows().front().folder, u"\\Application Data");
  EXPECT_EQ(table.Rows().back().folder, u"\\Windows");
}

TEST(PlaceholderTable, LeavesOutFoldersTheDeviceLacks) {
  platform::device::Config config = platform::device::StockConfig();
  // Of the fourteen rows the first and the last, %CSIDL_APPDATA% and %CSIDL_WINDOWS%, drop out
  // with these two entries, which leaves twelve. The others keep their order.
  config.specialFolders.erase(26);
  config.specialFolders.erase(36);
  tstest::TempDevice device(config);
  const PlaceholderTable table = PlaceholderTable::FromDevice();
  const std::vector<std::u16string> names = Names(table);
  ASSERT_EQ(names.size(), 12u);
  EXPECT_EQ(names.front(), u"%CSIDL_DESKTOP%");
  EXPECT_EQ(names.back(), u"%CSIDL_TEMPLATES%");

  // With its row gone, the name is unknown and stays in the path as plain text instead of being
  // replaced by an empty folder.
  std::u16string path = u"%CSIDL_WINDOWS%\\calc.exe";
  ExpandPlaceholders(table, path);
  EXPECT_EQ(path, u"%CSIDL_WINDOWS%\\calc.exe");
}

}  // namespace
}  // namespace ts
