/*
 * Checks the usage figures behind the ordering of shortcuts: how days and seconds are counted, how
 * launches are stored in the registry and read back, and how two entries compare. A launch updates
 * a count and a time of last use, stored under a name made of set, group caption and entry name.
 * Most registry tests therefore follow one path: add a record, refresh the group to build its
 * entries, launch or record, then look at the entry or the stored value. The comparison tests skip
 * the registry and set the figures by hand.
 */
#include "engine/usage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/entry_names.h"
#include "engine/launch.h"
#include "engine/ordering.h"
#include "engine/refresh.h"
#include "engine_device.h"
#include "model/owned_list.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/registry.h"

namespace ts {
namespace {

// For an invalid date the expected number is 0.
struct DayCase {
  int year, month, day;
  bool valid;
  uint32_t number;
};

class DayNumberTest : public ::testing::TestWithParam<DayCase> {};

TEST_P(DayNumberTest, CountsDaysOfTheGregorianCalendar) {
  const DayCase& c = GetParam();
  // A start value that no case expects shows that DayNumber also writes its result, 0, when it
  // refuses a date.
  uint32_t number = 12345;
  EXPECT_EQ(DayNumber(c.year, c.month, c.day, number), c.valid);
  EXPECT_EQ(number, c.number);
}

// Day 1 is 1 January of year 1, and years 1 to 9999 are accepted. 29 February 2000 is 730120 + 31
// + 28 = 730179, while 1900, divisible by 100 but not by 400, has no such day.
INSTANTIATE_TEST_SUITE_P(
    Dates, DayNumberTest,
    ::testing::Values(DayCase{1, 1, 1, true, 1}, DayCase{1999, 12, 31, true, 730119},
                      DayCase{2000, 1, 1, true, 730120}, DayCase{2000, 2, 29, true, 730179},
                      DayCase{1900, 2, 29, false, 0}, DayCase{2001, 2, 29, false, 0},
                      DayCase{2001, 4, 31, false, 0}, DayCase{2001, 13, 1, false, 0},
                      DayCase{2001, 1, 0, false, 0}, DayCase{0, 12, 31, false, 0},
                      DayCase{9999, 12, 31, true, 3652059}, DayCase{10000, 1, 1, false, 0}));

struct TimeCase {
  platform::clock::LocalTime time;
  uint32_t usage;
};

// EngineTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class UsageTimeTest : public EngineTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(UsageTimeTest, CountsSecondsSinceTheEndOf1999) {
  ASSERT_TRUE(platform::clock::SetLocalTime(GetParam().time));
  EXPECT_EQ(GetUsageTime(), GetParam().usage);
}

// Zero is the midnight that begins 31 December 1999, so the first second of 2000 is already 86400.
// For 15 March 2007 it is 2631 days * 86400 + 52205 seconds = 227370605.
INSTANTIATE_TEST_SUITE_P(Times, UsageTimeTest,
                         ::testing::Values(TimeCase{{1999, 12, 31, 0, 0, 0}, 0},
                                           TimeCase{{1999, 12, 31, 23, 59, 59}, 86399},
                                           TimeCase{{2000, 1, 1, 0, 0, 0}, 86400},
                                           TimeCase{{2007, 3, 15, 14, 30, 5}, 227370605},
                                           // Earlier dates wrap around modulo 2^32.
                                           TimeCase{{1999, 12, 30, 0, 0, 0}, 0u - 86400u}));

class UsageTest : public EngineTest {
 protected:
  // The program has to exist before a refresh, because an entry for a missing file gets no name
  // and is not counted.
  UsageTest() { WriteProgram(u"\\Windows\\calendar.exe"); }
};

// Transactions committed to the registry so far: the frames of the store's write-ahead log that
// end a transaction (a frame whose "database size after commit" field is set), as long as the log
// has not been started over.
int CommittedTransactions(const std::filesystem::path& deviceFolder) {
  std::ifstream file(deviceFolder / "registry.db-wal", std::ios::binary);
  // If the log file does not exist this gives an empty string, and the size check below turns that
  // into 0 transactions.
  const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Reads four bytes, highest first: 00 00 10 00 gives 4096. The cast to an unsigned byte keeps
  // values from 0x80 up from spreading their sign over the higher bits. The caller must make sure
  // that all four bytes lie inside the log.
  const auto word = [&](size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(log[at + i]);
    return value;
  };
  constexpr size_t kLogHeader = 32;
  constexpr size_t kFrameHeader = 24;
  if (log.size() < kLogHeader) return 0;
  // The page size is stored in the log's header, where 1 stands for 65536.
  const size_t pageSize = word(8) == 1 ? 65536 : word(8);
  int commits = 0;
  // Frames follow each other without gaps: with pages of 4096 bytes they start at 32, 4152, 8272
  // and so on. A last frame that is not completely there is left out.
  for (size_t at = kLogHeader; at + kFrameHeader + pageSize <= log.size();
       at += kFrameHeader + pageSize) {
    // Each frame repeats the two salt values of the log's header. A restarted log is overwritten
    // from the top, so frames with other salts can follow the current ones; the first of them ends
    // the count.
    if (word(at + 8) != word(16) || word(at + 12) != word(20)) break;  // a frame of an older log
    // A transaction that changes three pages writes three frames, but only its last one has this
    // field set, so it counts once.
    if (word(at + 4) != 0) ++commits;
  }
  return commits;
}

TEST_F(UsageTest, ALaunchCommitsBothFiguresInOneTransactionTheFirstTimeToo) {
  CTabSet set;
  set.name = u"data";
  CTab& group = NewGroup(set);
  AddRecord(group, kShortcutFile, u"\\Windows\\calendar.exe");
  RefreshGroup(group);
  CShortcutEntry& entry = *group.entries.Get(0);
  // The first launch finds no stored figures and the second finds those of the first; both must
  // manage with a single commit.
  for (int launch = 1; launch <= 2; ++launch) {
    // Setting up the device may have committed something already, so only the difference is
    // checked.
    const int before = CommittedTransactions(device_.folder());
    bool orderChanged = false;
    RecordLaunch(entry, orderChanged);
    EXPECT_EQ(CommittedTransactions(device_.folder()) - before, 1) << "launch " << launch;
  }
  uint32_t count = 0;
  // The name is set, group caption and entry name joined by dots; "Main" is the caption NewGroup
  // gives by default.
  ASSERT_TRUE(HomeData()->registry.ReadNumber(kClickCountKey, u"data.Main.calendar.exe", count));
  EXPECT_EQ(count, 2u);
}

TEST_F(UsageTest, FiguresComeBackWhenTheSameShortcutReturnsToItsGroup) {
  CTabSet set;
  set.name = u"data";
  CTab& group = NewGroup(set);
  AddRecord(group, kShortcutFile, u"\\Windows\\calendar.exe");
  RefreshGroup(group);
  bool orderChanged = false;
  LaunchEntry(*group.entries.Get(0), orderChanged);
  // Copied out because clearing the records below removes the entry as well.
  const uint32_t lastUse = group.entries.Get(0)->lastUse;

  group.ClearRecords();
  EXPECT_EQ(group.entries.Count(), 0);
  // The path differs from the first one only in letter case, and the new entry still has to find
  // the old figures.
  AddRecord(group, kShortcutFile, u"\\windows\\CALENDAR.EXE");
  RefreshGroup(group);
  ASSERT_EQ(group.entries.Count(), 1);
  EXPECT_EQ(group.entries.Get(0)->clickCount, 1);
  EXPECT_EQ(group.entries.Get(0)->lastUse, lastUse);

  // Another group, or another set, keeps figures of its own.
  CTab& other = NewGroup(set, u"Other");
  AddRecord(other, kShortcutFile, u"\\Windows\\calendar.exe");
  RefreshGroup(other);
  // The caption is part of the stored name, so the launch counted under "Main" does not show here.
  EXPECT_EQ(other.entries.Get(0)->clickCount, 0);
}

TEST_F(UsageTest, FiguresAreReadWhateverTheLetterCaseOfTheirNames) {
  WriteLnk(u"\\Windows\\Start Menu\\Programs\\Alarm.lnk", u"\\Windows\\alarm.exe");
  WriteLnk(u"\\Windows\\Start Menu\\Programs\\Clock.lnk", u"\\Windows\\clock.exe");
  const CHomeRegistry& registry = HomeData()->registry;
  // Written before the refresh, since entries take their figures when they are built.
  registry.WriteNumber(kClickCountKey, u"DATA.MAIN.CALENDAR.EXE", 7);
  registry.WriteNumber(kClickDaysKey, u"data.main.calendar.exe", 4242);
  registry.WriteNumber(kClickCountKey, u"data.main.alarm", 3);
  // A value of another type is no figure.
  registry.OpenKey(kClickDaysKey)->SetString(u"data.Main.Alarm", u"4242");

  CTabSet set;
  set.name = u"data";
  CTab& group = NewGroup(set);
  AddRecord(group, kShortcutFile, u"\\Windows\\calendar.exe");
  AddRecord(group, kShortcutDir, u"\\Windows\\Start Menu\\Programs");
  RefreshGroup(group);
  // The checks below go by index, so the order is settled first: the file's record, then the
  // folder's links by name.
  ASSERT_EQ(Names(group), (std::vector<std::string>{"calendar.exe", "Alarm", "Clock"}));
  const auto figures = [&](int32_t i) {
    const CShortcutEntry& entry = *group.entries.Get(i);
    return std::make_pair(entry.clickCount, entry.lastUse);
  };
  EXPECT_EQ(figures(0), std::make_pair(7, 4242u));
  // Alarm has a stored count of 3, but its other value is text, so its last use stays 0 as if
  // nothing were stored. Clock has neither value and gets two zeros.
  EXPECT_EQ(figures(1), std::make_pair(3, 0u));
  EXPECT_EQ(figures(2), std::make_pair(0, 0u));
}

// A file's entry takes its name when it is built, as the shell names the file then: a file that
// goes away afterwards (on a storage card taken out) is still started, and counted, under it.
TEST_F(UsageTest, AFileGoneSinceItsEntryWasBuiltIsCountedUnderItsName) {
  ASSERT_TRUE(platform::files::ReplaceFile(u"\\My Documents\\Game.exe", "MZ"));
  CTabSet set;
  set.name = u"data";
  CTab& group = NewGroup(set);
  AddRecord(group, kShortcutFile, u"\\My Documents\\Game.exe");
  RefreshGroup(group);
  // Deleted only after the refresh, so the entry already holds its name.
  ASSERT_TRUE(platform::files::DeleteFile(u"\\My Documents\\Game.exe"));
  CShortcutEntry& entry = *group.entries.Get(0);
  EXPECT_EQ(EntryName(entry), u"Game.exe");
  bool orderChanged = false;
  RecordLaunch(entry, orderChanged);
  uint32_t count = 0;
  ASSERT_TRUE(HomeData()->registry.ReadNumber(kClickCountKey, u"data.Main.Game.exe", count));
  EXPECT_EQ(count, 1u);
}

TEST_F(UsageTest, AFoldersFiguresSurviveItsRebuild) {
  WriteLnk(u"\\My Documents\\Alarm.lnk", u"\\Windows\\alarm.exe");
  CTabSet set;
  set.name = u"data";
  CTab& group = NewGroup(set);
  AddRecord(group, kShortcutDir, u"\\My Documents");
  RefreshGroup(group);
  bool orderChanged = false;
  LaunchEntry(*group.entries.Get(0), orderChanged);

  // The content is not a real link, but the new file changes the folder, which forces a rebuild,
  // and is listed under its file name.
  device_.WriteFile(u"\\My Documents\\Big.lnk", std::string(4096, 'x'));
  ASSERT_TRUE(RefreshGroup(group));
  ASSERT_EQ(Names(group), (std::vector<std::string>{"Alarm", "Big"}));
  // The entry is fetched again by index, because a reference from before the rebuild might no
  // longer be valid.
  EXPECT_EQ(group.entries.Get(0)->clickCount, 1);
  EXPECT_EQ(group.entries.Get(1)->clickCount, 0);
}

TEST_F(UsageTest, AnEntryWithoutANameIsNeverCounted) {
  CTabSet set;
  set.name = u"data";
  CTab& group = NewGroup(set);
  AddRecord(group, kShortcutFile, u"\\Windows\\missing.exe");
  RefreshGroup(group);
  // A missing file still gets an entry, only one without a name.
  CShortcutEntry& nameless = *group.entries.Get(0);
  bool orderChanged = false;
  LaunchEntry(nameless, orderChanged);
  EXPECT_EQ(nameless.clickCount, 0);
  EXPECT_EQ(nameless.lastUse, 0u);
  // Not even a value with an incomplete name may be left behind in the key.
  EXPECT_TRUE(HomeData()->registry.OpenKey(kClickCountKey)->ValueNames().empty());
}

struct CompareCase {
  const char* what;
  int32_t mode;
  uint32_t firstLastUse, secondLastUse;
  int32_t firstCount, secondCount;
  int expected;  // -1: the first entry (earlier in configuration order) comes first
};

// GoogleTest finds this through the namespace of the type and prints the description in place of
// the raw bytes.
void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.what; }

class CompareEntriesTest : public ::testing::TestWithParam<CompareCase> {};

// Usage times are unsigned fields, but last use orders them as signed 32-bit numbers: a time
// from a clock set before 1999, which wraps to the top of the range, counts as older than never.
TEST_P(CompareEntriesTest, OrdersByTheModesFigureThenByConfiguration) {
  const CompareCase& c = GetParam();
  CTabSet set;
  CTab& group = set.AddGroup();
  CShortcutInfo& firstRecord = group.AddRecord();
  CShortcutInfo& secondRecord = group.AddRecord();
  // No refresh runs here, so the positions that settle ties are set by hand.
  firstRecord.position = 0;
  secondRecord.position = 1;
  CShortcutEntry first(firstRecord);
  CShortcutEntry second(secondRecord);
  first.lastUse = c.firstLastUse;
  second.lastUse = c.secondLastUse;
  first.clickCount = c.firstCount;
  second.clickCount = c.secondCount;
  EXPECT_EQ(CompareEntries(first, second, c.mode), c.expected) << c.what;
  // Swapping the two must flip the sign. No case expects 0, so two different entries never compare
  // as equal.
  EXPECT_EQ(CompareEntries(second, first, c.mode), -c.expected) << c.what;
}

// As a signed number 0x80000000 is the lowest value and 0xFFFFFFFF is -1, so both sort after 1 and
// 0. Comparing by subtraction would overflow for the first of them and turn the order round. The
// cases with equal figures differ in the other figure, to show that it has no say in that mode.
INSTANTIATE_TEST_SUITE_P(
    Modes, CompareEntriesTest,
    ::testing::Values(
        CompareCase{"later use first", kSortRecent, 100, 200, 0, 0, 1},
        CompareCase{"equal times keep configuration order", kSortRecent, 7, 7, 5, 0, -1},
        CompareCase{"the top bit makes a time negative", kSortRecent, 0x80000000u, 1, 0, 0, 1},
        CompareCase{"a wrapped time is older than never", kSortRecent, 0xFFFFFFFFu, 0, 0, 0, 1},
        CompareCase{"below the top bit still counts as later", kSortRecent, 0x7FFFFFFFu, 1, 0, 0,
                    -1},
        CompareCase{"more starts first", kSortFrequency, 0, 0, 2, 3, 1},
        CompareCase{"equal counts keep configuration order", kSortFrequency, 1, 9, 4, 4, -1},
        CompareCase{"no ordering figure", kSortNone, 1, 9, 1, 9, -1}));

TEST_F(UsageTest, AUsageKeyIsCutToTheLongestValueName) {
  CTabSet set;
  set.name = u"data";
  CShortcutEntry entry(AddRecord(NewGroup(set, std::u16string(300, u'g')), kShortcutFile, u""));
  // "data." and 300 letters make 305 characters; the first 259 are kept, which leaves 254 of the
  // letters.
  EXPECT_EQ(UsageKey(entry), (u"data." + std::u16string(300, u'g')).substr(0, 259));
}

}  // namespace
}  // namespace ts
