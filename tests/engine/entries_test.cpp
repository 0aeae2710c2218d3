/*
 * Checks how the records of a group turn into entries, and where those entries get their names and
 * icons. The tests put files on the fixture's device, add records by hand or through a
 * configuration, and call RefreshGroup, which fills the group's list and the records' own lists.
 * EnsureIcon and the names are then asked of the result. The refresh has to come first, since a
 * record has no entries before it, and a later change to the files shows only after another
 * refresh. The display-name cases at the end work on a bare record without any refresh.
 */
#include "engine/entries.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/entry_icons.h"
#include "engine/entry_names.h"
#include "engine/path_length.h"
#include "engine/refresh.h"
#include "engine/tab_sets.h"
#include "engine_device.h"
#include "platform/clock.h"
#include "platform/host/device.h"
#include "platform/shell.h"

namespace ts {
namespace {

using platform::shell::IconSize;
using platform::shell::SystemImageList;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::u16string_view kPrograms = u"\\Windows\\Start Menu\\Programs";

class EntriesTest : public EngineTest {
 protected:
  // Stock programs with their Start-menu shortcuts, and a documents folder with programs, a
  // subfolder, a hidden subfolder, a folder named like a program and a hidden shortcut.
  void WriteStockFiles() {
    WriteProgram(u"\\Windows\\calendar.exe");
    WriteProgram(u"\\Windows\\alarm.exe");
    WriteLnk(u"\\Windows\\Start Menu\\Programs\\Calendar.lnk", u"\\Windows\\calendar.exe");
    WriteLnk(u"\\Windows\\Start Menu\\Programs\\Alarm.lnk", u"\\Windows\\alarm.exe");
    WriteLnk(u"\\Windows\\Start Menu\\Programs\\Secret.lnk", u"\\Windows\\alarm.exe");
    // Hidden, so the listing of Programs must leave it out even though it is a valid shortcut; the
    // text file below must be left out for its type.
    Hide(u"\\Windows\\Start Menu\\Programs\\Secret.lnk");
    device_.WriteFile(u"\\Windows\\Start Menu\\Programs\\readme.txt", "not a shortcut");
    // Solitaire lies one level down, and the record for Programs sets no incsub, so its absence
    // shows that subfolders are entered only on request.
    WriteLnk(u"\\Windows\\Start Menu\\Programs\\Games\\Solitaire.lnk", u"\\Windows\\alarm.exe");
    WriteProgram(u"\\My Documents\\b.exe");
    WriteProgram(u"\\My Documents\\a.exe");
    WriteProgram(u"\\My Documents\\Tools\\c.exe");
    device_.WriteFile(u"\\My Documents\\Tools\\notes.txt", "text");
    WriteProgram(u"\\My Documents\\Hidden\\d.exe");
    Hide(u"\\My Documents\\Hidden");
    // The folder's own name matches the mask *.exe, yet it must be entered and not listed: e.exe
    // appears among the entries and folder.exe does not.
    device_.MakeFolder(u"\\My Documents\\folder.exe");
    WriteProgram(u"\\My Documents\\folder.exe\\e.exe");
  }
};

// The expected names run record by record: the file, the two visible shortcuts of Programs, then
// My Documents with its own files before those of its subfolders (folder.exe, then Tools), then
// the commands. The unknown command keeps its place as an entry with an empty name.
TEST_F(EntriesTest, AConfigurationBuildsEntriesOfEveryKindInConfigurationOrder) {
  WriteStockFiles();
  WriteConfig(u"data", R"(<?xml version='1.0'?>
<tabset sort="none"><tab caption="Main">
  <shortcut cmd="file" target="%CSIDL_WINDOWS%\calendar.exe"/>
  <shortcut cmd="dir" target="%CSIDL_PROGRAMS%"/>
  <shortcut cmd="dir" target="\My Documents" mask="*.exe" incsub="true"/>
  <shortcut cmd="cmd" target="help"/>
  <shortcut cmd="cmd" target="nonesuch"/>
</tab></tabset>)");
  CTabSet& set = *GetTabSet(u"data");
  CTab& group = *set.groups.Get(0);
  // These two records have a valid target but a kind that yields nothing, so an entry from either
  // would show up after "Plugin Option".
  CShortcutInfo& empty = AddRecord(group, kShortcutNone, u"\\Windows\\calendar.exe");
  CShortcutInfo& unknown = AddRecord(group, 7, u"\\Windows\\calendar.exe");
  RefreshGroup(group);

  // The set lost no "option" shortcut, so one was added at the end of its last group on loading.
  EXPECT_THAT(Names(group), ElementsAre("calendar.exe", "Alarm", "Calendar", "a.exe", "b.exe",
                                        "e.exe", "c.exe", "Plugin Help", "", "Plugin Option"));
  // The two differ in state: an empty place is never marked as built, while a record of the
  // unknown kind 7 counts as built with no entries.
  EXPECT_FALSE(empty.built);
  EXPECT_EQ(empty.entries.Count(), 0);
  EXPECT_TRUE(unknown.built);
  EXPECT_EQ(unknown.entries.Count(), 0);
  // Index 6 counts over the whole group: calendar.exe is 0, the two shortcuts 1 and 2, and a, b, e
  // and c are 3 to 6. The expansionIndex counts within the record, where a, b, e and c are 0 to 3.
  EXPECT_EQ(group.entries.Get(6)->path, u"\\My Documents\\Tools\\c.exe");
  EXPECT_EQ(group.entries.Get(6)->expansionIndex, 3);
}

// An entry's picture comes from one of two sources: an index into the shell's shared image list,
// or an icon of its own. The checks make sure that only one of them is set, since a file leaves
// icon empty and a command leaves imageList null.
TEST_F(EntriesTest, FileEntriesShowTheShellsIconAndCommandsTheirOwn) {
  WriteStockFiles();
  CTabSet set;
  CTab& group = NewGroup(set);
  AddRecord(group, kShortcutFile, u"\\Windows\\Start Menu\\Programs\\Calendar.lnk");
  AddRecord(group, kShortcutCmd, u"help");
  AddRecord(group, kShortcutCmd, u"nonesuch");
  AddRecord(group, kShortcutFile, u"\\Windows\\missing.exe");
  RefreshGroup(group);
  ASSERT_EQ(group.entries.Count(), 4);

  // The record names the .lnk, but the icon is compared with that of the program it points to, so
  // the shortcut has to be resolved.
  platform::shell::SystemIcon calendar;
  ASSERT_TRUE(
      platform::shell::GetSystemIcon(u"\\Windows\\calendar.exe", IconSize::Small, calendar));
  CShortcutEntry& file = *group.entries.Get(0);
  EXPECT_TRUE(EnsureIcon(file));
  EXPECT_EQ(file.imageList, &SystemImageList(IconSize::Small));
  EXPECT_EQ(file.imageIndex, calendar.index);
  EXPECT_FALSE(file.icon);

  CShortcutEntry& help = *group.entries.Get(1);
  EXPECT_TRUE(EnsureIcon(help));
  ASSERT_TRUE(help.icon);
  EXPECT_EQ(help.icon.Width(), Home().smallIconWidth);
  EXPECT_EQ(help.imageList, nullptr);

  // An unknown command and a missing file still have entries, and EnsureIcon reports their lack of
  // a picture by returning false.
  EXPECT_FALSE(EnsureIcon(*group.entries.Get(2)));
  EXPECT_FALSE(EnsureIcon(*group.entries.Get(3)));
}

TEST_F(EntriesTest, EveryCommandShowsAnImageOfTheLibraryAtBothSizes) {
  for (const bool small : {true, false}) {
    CTabSet set;
    // The size has to be set before EnsureIcon is called, as the icon is picked by the set's
    // smallicon setting.
    set.settings.smallicon = small;
    CTab& group = NewGroup(set);
    for (std::u16string_view name : {u"option", u"help", u"restart", u"shutdown"}) {
      AddRecord(group, kShortcutCmd, name);
    }
    RefreshGroup(group);
    for (CShortcutEntry* entry : group.entries) {
      ASSERT_TRUE(EnsureIcon(*entry)) << platform::text::ToUtf8(entry->path);
      EXPECT_EQ(entry->icon.Width(), small ? Home().smallIconWidth : Home().iconWidth);
    }
  }
}

// Both records start the same program and name the same icon module; only the index differs. The
// library holds 903 but not 5, so the second entry must fall back to the shell's picture instead
// of ending up with none.
TEST_F(EntriesTest, ACustomIconReplacesTheShellsOnlyWhenTheModuleHoldsIt) {
  WriteProgram(u"\\Windows\\calendar.exe");
  CTabSet set;
  CTab& group = NewGroup(set);
  CShortcutInfo& found = AddRecord(group, kShortcutFile, u"\\Windows\\calendar.exe");
  found.iconfile = kPluginPath;
  found.iconindex = 903;
  CShortcutInfo& missing = AddRecord(group, kShortcutFile, u"\\Windows\\calendar.exe");
  missing.iconfile = kPluginPath;
  missing.iconindex = 5;
  RefreshGroup(group);

  CShortcutEntry& custom = *found.entries.Get(0);
  EXPECT_TRUE(EnsureIcon(custom));
  EXPECT_TRUE(custom.icon);
  EXPECT_EQ(custom.imageList, nullptr);

  CShortcutEntry& shell = *missing.entries.Get(0);
  EXPECT_TRUE(EnsureIcon(shell));
  EXPECT_FALSE(shell.icon);
  EXPECT_EQ(shell.imageList, &SystemImageList(IconSize::Small));
}

// The failed lookup is remembered for kIconRetryMs. One second before the end the file already
// exists but the answer is still false, and that refused call must not start the interval anew, or
// the check a second later would fail.
TEST_F(EntriesTest, TheShellIsAskedAgainForAMissingIconOnlyAfterTheRetryInterval) {
  CTabSet set;
  CTab& group = NewGroup(set);
  AddRecord(group, kShortcutFile, u"\\Storage Card\\late.exe");
  RefreshGroup(group);
  CShortcutEntry& entry = *group.entries.Get(0);
  EXPECT_FALSE(EnsureIcon(entry));

  WriteProgram(u"\\Storage Card\\late.exe");
  platform::clock::AdvanceSeconds(kIconRetryMs / 1000 - 1);
  EXPECT_FALSE(EnsureIcon(entry));
  platform::clock::AdvanceSeconds(1);
  EXPECT_TRUE(EnsureIcon(entry));
}

// RefreshGroup returns whether it rebuilt anything. For a folder it decides by the free space of
// the volume, which is cheaper to ask than a listing but misses changes that leave the space as it
// was.
TEST_F(EntriesTest, AFolderIsListedAgainWhenItsVolumesFreeSpaceMoves) {
  WriteLnk(u"\\My Documents\\Inbox\\first.lnk", u"\\Windows\\calendar.exe");
  CTabSet set;
  CTab& group = NewGroup(set);
  CShortcutInfo& folder = AddRecord(group, kShortcutDir, u"\\My Documents\\Inbox");
  EXPECT_TRUE(RefreshGroup(group));
  EXPECT_THAT(Names(group), ElementsAre("first"));
  EXPECT_FALSE(RefreshGroup(group));

  // 5000 bytes are enough to move the free space. The content is no real shortcut, which does not
  // matter here because the entry's name comes from the file name.
  device_.WriteFile(u"\\My Documents\\Inbox\\second.lnk", std::string(5000, 'x'));
  EXPECT_TRUE(RefreshGroup(group));
  EXPECT_THAT(Names(group), ElementsAre("first", "second"));
  EXPECT_NE(folder.freeSpaceStamp, 0u);

  // A rename takes up no space, so the refresh sees nothing new and the group keeps the old name
  // "first".
  std::filesystem::rename(device_.Host(u"\\My Documents\\Inbox\\first.lnk"),
                          device_.Host(u"\\My Documents\\Inbox") / "renamed.lnk");
  EXPECT_FALSE(RefreshGroup(group));
  EXPECT_THAT(Names(group), ElementsAre("first", "second"));
}

// Removing and inserting the card each cause one rebuild. The refresh after the removal returns
// false, so a folder that is gone is not rebuilt on each call, and the Start Menu record keeps its
// entry throughout.
TEST_F(EntriesTest, TakingTheStorageCardOutEmptiesItsFolderAndPuttingItBackRestoresIt) {
  WriteLnk(u"\\Storage Card\\Music\\Player.lnk", u"\\Windows\\wmplayer.exe");
  CTabSet set;
  CTab& group = NewGroup(set);
  AddRecord(group, kShortcutDir, u"\\Storage Card\\Music");
  AddRecord(group, kShortcutDir, u"\\Windows\\Start Menu");
  WriteLnk(u"\\Windows\\Start Menu\\Phone.lnk", u"\\Windows\\cprog.exe");
  RefreshGroup(group);
  EXPECT_THAT(Names(group), ElementsAre("Player", "Phone"));

  ASSERT_TRUE(platform::device::SetCardInserted(false));
  EXPECT_TRUE(RefreshGroup(group));
  EXPECT_THAT(Names(group), ElementsAre("Phone"));
  EXPECT_FALSE(RefreshGroup(group));

  ASSERT_TRUE(platform::device::SetCardInserted(true));
  EXPECT_TRUE(RefreshGroup(group));
  EXPECT_THAT(Names(group), ElementsAre("Player", "Phone"));
}

TEST_F(EntriesTest, PathsLongerThanTheDeviceAcceptsAreSkippedNotCut) {
  // A folder whose path leaves room for short names only. The name that would be too long is made
  // on the host, since the device itself refuses such paths.
  const std::u16string folder = u"\\My Documents\\" + std::u16string(230, u'f');
  WriteLnk(folder + u"\\short.lnk", u"\\Windows\\calendar.exe");
  const std::filesystem::path shortcut = device_.Host(folder + u"\\short.lnk");
  // The folder takes 14 + 230 = 244 characters, and one more goes to the backslash before the
  // name. With the four of ".lnk", a stem of room - 4 reaches kMaxPathLength exactly and one of
  // room - 3 passes it by one.
  const size_t room = kMaxPathLength - folder.size() - 1;
  std::filesystem::copy_file(shortcut,
                             device_.Host(folder) / (std::string(room - 4, 'n') + ".lnk"));
  std::filesystem::copy_file(shortcut,
                             device_.Host(folder) / (std::string(room - 3, 'x') + ".lnk"));

  CTabSet set;
  CTab& group = NewGroup(set);
  AddRecord(group, kShortcutDir, folder);
  RefreshGroup(group);
  EXPECT_THAT(Names(group), ElementsAre(std::string(room - 4, 'n'), "short"));
}

TEST_F(EntriesTest, FolderEntriesAreNamedAsTheShellNamesTheirPaths) {
  const std::u16string folder = u"\\My Documents\\Mixed";
  WriteLnk(folder + u"\\Calendar.lnk", u"\\Windows\\calendar.exe");
  WriteLnk(folder + u"\\ALARM.LNK", u"\\Windows\\alarm.exe");
  device_.WriteFile(folder + u"\\Notes.txt", "notes");
  device_.MakeFolder(folder + u"\\Links.lnk");
  // A name the host allows and no device path can hold: no entry, which would start nothing.
  std::filesystem::copy_file(device_.Host(folder + u"\\Calendar.lnk"),
                             device_.Host(folder) / "Clock: 12h.lnk");

  CTabSet set;
  CTab& group = NewGroup(set);
  // The mask lets through names of any type, so what is missing from the result was dropped for
  // another reason: Links.lnk is a folder, and the colon in the clock's name cannot stand in a
  // device path.
  AddRecord(group, kShortcutDir, folder).mask = u"*.*";
  RefreshGroup(group);

  // The shortcut ending is dropped in capitals too, while Notes.txt keeps its ending.
  EXPECT_THAT(Names(group), ElementsAre("ALARM", "Calendar", "Notes.txt"));
  for (CShortcutEntry* entry : group.entries) {
    std::u16string byPath;
    platform::shell::GetDisplayName(entry->path, byPath);
    EXPECT_EQ(EntryName(*entry), byPath) << platform::text::ToUtf8(entry->path);
  }
}

struct DisplayNameCase {
  const char* what;
  int32_t kind;
  std::u16string target;
  // Counts the terminator as well: with 5, "Plugin Help" is cut to the four characters "Plug".
  size_t capacity;
  std::u16string expected;
};

class DisplayNameTest : public EngineTest, public ::testing::WithParamInterface<DisplayNameCase> {};

TEST_P(DisplayNameTest, ShowsWhatTheSettingsListsShow) {
  const DisplayNameCase& c = GetParam();
  WriteLnk(u"\\Windows\\Start Menu\\Programs\\Calendar.lnk", u"\\Windows\\calendar.exe");
  CTabSet set;
  CShortcutInfo& record = AddRecord(NewGroup(set), c.kind, c.target);
  // Starts out filled, so that a failing call has to clear it: the cases with an empty expected
  // name would otherwise read "stale".
  std::u16string name = u"stale";
  EXPECT_EQ(GetShortcutDisplayName(record, name, c.capacity), !c.expected.empty()) << c.what;
  EXPECT_EQ(name, c.expected) << c.what;
  // Asking for the name also looks up the command and leaves it in the record, but only for a
  // command that is known; other kinds keep a null pointer.
  EXPECT_EQ(record.command != nullptr, c.kind == kShortcutCmd && !c.expected.empty()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DisplayNameTest,
    ::testing::Values(
        DisplayNameCase{"a shortcut file", kShortcutFile,
                        u"\\windows\\start menu\\programs\\calendar.lnk", 260, u"Calendar"},
        DisplayNameCase{"a folder", kShortcutDir, u"\\windows\\start menu", 260, u"Start Menu"},
        DisplayNameCase{"a command in capitals", kShortcutCmd, u"HELP", 260, u"Plugin Help"},
        DisplayNameCase{"cut to the capacity", kShortcutCmd, u"help", 5, u"Plug"},
        DisplayNameCase{"an unknown command", kShortcutCmd, u"nonesuch", 260, u""},
        DisplayNameCase{"a missing file", kShortcutFile, u"\\Windows\\missing.exe", 260, u""},
        DisplayNameCase{"an empty place", kShortcutNone, u"\\Windows", 260, u""}));

}  // namespace
}  // namespace ts
