/*
 * Exercises how shortcut groups are rebuilt, switched, loaded, saved and deleted, and what
 * registered notifiers hear meanwhile. The tests build sets by hand or from configuration files,
 * call the engine, then compare a shared text log and the fields of the set. Each log line carries
 * the current group's entry count at the moment of the call, so it also shows whether a rebuild
 * came before the announcement. Where a test adds notifiers to a set it has refreshed, it does so
 * after that first refresh, which keeps the setup out of the log.
 */
#include "engine/refresh.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/commands.h"
#include "engine/notifiers.h"
#include "engine/set_groups.h"
#include "engine/tab_sets.h"
#include "engine_device.h"
#include "model/home_notifier.h"
#include "platform/streams.h"

namespace ts {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes what it hears into a log that several notifiers share, so that their order shows.
class LoggingNotifier : public CHomeNotifier {
 public:
  // The log is held by reference, so it must outlive the notifier.
  LoggingNotifier(std::string name, std::vector<std::string>& log)
      : name_(std::move(name)), log_(log) {}

  void OnSelectionChange(CTabSet& set, uint32_t flag) override {
    Log("selection " + std::to_string(flag), set);
  }
  void OnGroupChange(CTabSet& set, bool layoutChanged) override {
    Log(layoutChanged ? "group, new layout" : "group", set);
  }
  void OnDataChange(CTabSet& set) override { Log("data", set); }

 private:
  // The count is read during the call, not afterwards. With no current group it is -1, which keeps
  // that case apart from an empty group's 0.
  void Log(const std::string& what, const CTabSet& set) {
    const CTab* group = CurrentGroup(set);
    log_.push_back(name_ + ": " + what + " (" +
                   std::to_string(group ? group->entries.Count() : -1) + " entries)");
  }

  std::string name_;
  std::vector<std::string>& log_;
};

class RefreshTest : public EngineTest {
 protected:
  RefreshTest() {
    WriteProgram(u"\\Windows\\calendar.exe");
    WriteProgram(u"\\Windows\\alarm.exe");
  }

  // Registration takes the notifier by reference, so its address must not move. Holding each one
  // through a pointer keeps it in place when the vector grows, and the returned reference stays
  // good for a later unregistering.
  LoggingNotifier& AddNotifier(const std::string& name) {
    notifiers_.push_back(std::make_unique<LoggingNotifier>(name, log_));
    RegisterNotifier(*notifiers_.back());
    return *notifiers_.back();
  }

  // Declared before the notifiers, so that it is destroyed after them; they refer to it.
  std::vector<std::string> log_;
  std::vector<std::unique_ptr<LoggingNotifier>> notifiers_;
};

TEST_F(RefreshTest, NotificationsReachEveryNotifierInRegistrationOrder) {
  CTabSet set;
  AddRecord(NewGroup(set), kShortcutFile, u"\\Windows\\calendar.exe");
  RefreshGroupSet(set);
  AddNotifier("first");
  LoggingNotifier& second = AddNotifier("second");
  AddNotifier("third");

  BroadcastSelectionChange(set, kSelectionLaunched);
  // Taking out the middle one shows that the others keep their order: first, then third.
  UnregisterNotifier(second);
  BroadcastGroupChange(set, true);
  // A record added in the settings window is built before anybody hears of the change.
  AddRecord(*CurrentGroup(set), kShortcutFile, u"\\Windows\\alarm.exe");
  BroadcastDataChange(set);

  EXPECT_THAT(log_,
              ElementsAre("first: selection 1 (1 entries)", "second: selection 1 (1 entries)",
                          "third: selection 1 (1 entries)", "first: group, new layout (1 entries)",
                          "third: group, new layout (1 entries)", "first: data (2 entries)",
                          "third: data (2 entries)"));
}

TEST_F(RefreshTest, RegisteringGivesTheNotifiersPlaceInTheList) {
  std::vector<std::string> log;
  LoggingNotifier first("first", log);
  LoggingNotifier second("second", log);
  EXPECT_EQ(RegisterNotifier(first), 0);
  EXPECT_EQ(RegisterNotifier(second), 1);
  // The places close up after a removal: second moves from 1 to 0. An index returned earlier is
  // therefore no lasting handle.
  UnregisterNotifier(first);
  EXPECT_EQ(Home().notifiers.IndexOf(&second), 0);
  // The list holds plain pointers to these local objects, so both have to leave it before the test
  // returns.
  UnregisterNotifier(second);
  EXPECT_EQ(Home().notifiers.Count(), 0);
}

class SelectGroupTest : public RefreshTest {
 protected:
  // Three groups: two with captions to the right, one with captions below the icons.
  SelectGroupTest() {
    // The caption is put together before the group is added, so the count is still 0, 1 and 2,
    // giving "group 0" to "group 2".
    for (int32_t appname : {kAppnameRight, kAppnameRight, kAppnameBottom}) {
      CTab& group = NewGroup(set_, u"group " + std::u16string(1, u'0' + set_.groups.Count()));
      group.appname = appname;
      AddRecord(group, kShortcutFile, u"\\Windows\\calendar.exe");
    }
    // This builds the first group only; the other two have records but no entries until they are
    // selected.
    RefreshGroupSet(set_);
    AddNotifier("band");
  }

  CTabSet set_;
};

TEST_F(SelectGroupTest, AnIndexOutsideTheGroupsOrTheCurrentOneChangesNothing) {
  // The valid indexes are 0 to 2: -1 lies below them, 0 is already current, and 3 is one past the
  // last.
  for (int32_t index : {-1, 0, 3}) SelectGroup(set_, index);
  EXPECT_EQ(set_.currentGroup, 0);
  EXPECT_THAT(log_, IsEmpty());
  // The second group is still unbuilt, so no refresh slipped in either.
  EXPECT_EQ(set_.groups.Get(1)->entries.Count(), 0);
}

TEST_F(SelectGroupTest, SwitchingRefreshesTheNewGroupAndTellsWhetherTheLayoutChanged) {
  SelectGroup(set_, 1);
  EXPECT_EQ(set_.currentGroup, 1);
  EXPECT_EQ(set_.groups.Get(1)->entries.Count(), 1);
  // Same rows, but a caption line below the icons comes with the third group.
  SelectGroup(set_, 2);
  // Going back from captions below to captions on the right changes the layout again. Only the
  // first switch, between two groups of the same kind, is logged without a new layout.
  SelectGroup(set_, 0);
  EXPECT_THAT(log_, ElementsAre("band: group (1 entries)", "band: group, new layout (1 entries)",
                                "band: group, new layout (1 entries)"));
}

TEST_F(SelectGroupTest, MoreRowsAreANewLayout) {
  set_.settings.maxrows = 3;
  // With the record from the fixture this makes eight entries. They take two row slots, fewer than
  // the three set in maxrows, and the captions stay on the right, so the row count alone makes the
  // layout new.
  for (int i = 0; i < 7; ++i)
    AddRecord(*set_.groups.Get(1), kShortcutFile, u"\\Windows\\alarm.exe");
  SelectGroup(set_, 1);
  EXPECT_EQ(set_.rowSlots, 2);
  EXPECT_THAT(log_, ElementsAre("band: group, new layout (8 entries)"));
}

TEST_F(RefreshTest, ASingleGroupIsRefreshedAndAnnouncedOnlyWhenItWasRebuilt) {
  CTabSet set;
  // A folder's contents can change while its record stays the same, which is what a later refresh
  // has to notice.
  AddRecord(NewGroup(set), kShortcutDir, u"\\My Documents");
  RefreshGroupSet(set);
  AddNotifier("band");
  // Nothing in the folder has changed, so nothing is rebuilt and nobody is told.
  RefreshSingleGroup(set);
  EXPECT_THAT(log_, IsEmpty());

  WriteLnk(u"\\My Documents\\New.lnk", u"\\Windows\\calendar.exe");
  RefreshSingleGroup(set);
  EXPECT_THAT(log_, ElementsAre("band: group (1 entries)"));

  // With a second group, switching groups does the refreshing.
  WriteLnk(u"\\My Documents\\Newer.lnk", u"\\Windows\\calendar.exe");
  NewGroup(set, u"Second");
  RefreshSingleGroup(set);
  // The folder now holds two links, but the count stays at 1 because the call leaves a set of two
  // groups alone.
  EXPECT_EQ(set.groups.Get(0)->entries.Count(), 1);
}

TEST_F(RefreshTest, ASelectionOutsideTheEntriesMovesToTheFirst) {
  CTabSet set;
  CTab& group = NewGroup(set);
  AddRecord(group, kShortcutFile, u"\\Windows\\calendar.exe");
  AddRecord(group, kShortcutFile, u"\\Windows\\alarm.exe");
  // Only 0 and 1 are valid with two entries, so 5 falls back to 0, not to the nearest entry.
  group.selectedItem = 5;
  RefreshGroup(group);
  EXPECT_EQ(group.selectedItem, 0);
  // After a refresh a record's position is its index in the group, the figure that settles ties in
  // ordering.
  EXPECT_EQ(group.shortcuts.Get(1)->position, 1);
}

TEST_F(RefreshTest, AMultilineSetRefreshesEveryGroupAndATabSetOnlyTheFirst) {
  for (int32_t mode : {kModeTabset, kModeMultiline}) {
    CTabSet set;
    set.settings.mode = mode;
    AddRecord(NewGroup(set, u"one"), kShortcutFile, u"\\Windows\\calendar.exe");
    AddRecord(NewGroup(set, u"two"), kShortcutFile, u"\\Windows\\alarm.exe");
    // Both fields start away from 0 so that the reset by the refresh can be seen.
    set.currentGroup = 1;
    set.listColumn = 4;
    RefreshGroupSet(set);
    EXPECT_EQ(set.currentGroup, 0);
    EXPECT_EQ(set.listColumn, 0);
    EXPECT_EQ(set.groups.Get(1)->entries.Count(), mode == kModeMultiline ? 1 : 0) << mode;
  }
}

class TabSetTest : public RefreshTest {
 protected:
  // The group must have at least one record, since the last one is dereferenced unchecked.
  static const CShortcutInfo& LastRecord(const CTab& group) { return *group.shortcuts.Last(); }
};

TEST_F(TabSetTest, ASetIsLoadedOnceByItsExactNameFromItsFileOrTheDefault) {
  WriteConfig(u"default", R"(<tabset><tab caption="Default"/></tabset>)");
  WriteConfig(u"data", R"(<tabset><tab caption="Own"/></tabset>)");
  CTabSet* data = GetTabSet(u"data");
  ASSERT_NE(data, nullptr);
  // The same pointer shows that the second request reuses the loaded set and does not read the
  // file again.
  EXPECT_EQ(GetTabSet(u"data"), data);
  EXPECT_EQ(data->groups.Get(0)->caption, u"Own");
  // Set names compare exactly, even where the device's file names do not.
  EXPECT_NE(GetTabSet(u"Data"), data);

  // No file exists for this name, so the default's groups are used; saving then writes them to a
  // file of the set's own.
  CTabSet& work = *GetTabSet(u"work");
  EXPECT_EQ(work.groups.Get(0)->caption, u"Default");
  ASSERT_TRUE(SaveTabSet(work));
  EXPECT_NE(DeviceFileText(ConfigFile(u"work")).find("caption=\"Default\""), std::string::npos);
}

TEST_F(TabSetTest, TheOptionShortcutComesBackAtTheEndOfTheLastShortcutGroup) {
  WriteConfig(u"data", R"(<tabset>
    <tab caption="Main"><shortcut target="%CSIDL_WINDOWS%\calendar.exe"/></tab>
    <tab caption="Tools"/>
    <tab caption="Recent" kind="recent"/></tabset>)");
  CTabSet& set = *GetTabSet(u"data");
  // The recent group comes last but is passed over, so the option shortcut lands in the second
  // group, which had no shortcut of its own.
  CTab& tools = *set.groups.Get(1);
  ASSERT_EQ(tools.shortcuts.Count(), 1);
  EXPECT_TRUE(IsOptionCommand(&LastRecord(tools)));
  EXPECT_EQ(set.groups.Get(2)->shortcuts.Count(), 0);

  // Removed in the settings window, it returns when the window is accepted.
  tools.ClearRecords();
  EnsureOptionCommand(set);
  EXPECT_TRUE(IsOptionCommand(&LastRecord(tools)));
  // One in any shortcut group is enough, whatever its letter case.
  tools.ClearRecords();
  AddRecord(*set.groups.Get(0), kShortcutCmd, u"Option");
  EnsureOptionCommand(set);
  // Tools stays empty because the first group already has the command.
  EXPECT_EQ(tools.shortcuts.Count(), 0);
  EXPECT_FALSE(IsOptionCommand(nullptr));
}

TEST_F(TabSetTest, ASetOfRecentGroupsOnlyGetsNoOptionShortcut) {
  WriteConfig(u"data", R"(<tabset><tab caption="Recent" kind="recent"/></tabset>)");
  CTabSet& set = *GetTabSet(u"data");
  EXPECT_EQ(set.groups.Get(0)->shortcuts.Count(), 0);
  EXPECT_EQ(set.groups.Get(0)->selectedItem, 0);
}

TEST_F(TabSetTest, SetsNamedInTheHostsStreamAreLoadedReadyToShow) {
  WriteConfig(u"data", R"(<tabset><tab caption="Main"/></tabset>)");
  GetTabSet(u"data");
  ComPtr<IStream> stream = platform::streams::CreateMemoryStream();
  ASSERT_EQ(Home().Save(stream.Get()), S_OK);
  // The home data is started over, so that the set found below has to come from the stream.
  ReleaseHomeData();
  AcquireHomeData();

  // A stream stands at the end of what was written to it; a new one over the same bytes is read
  // from the start.
  ComPtr<IStream> saved =
      platform::streams::CreateMemoryStream(platform::streams::MemoryStreamBytes(stream.Get()));
  EXPECT_EQ(LoadHomeData(saved.Get()), S_OK);
  // GetTabSet would load the set by itself and hide a failure here.
  CTabSet* set = Home().FindTabSet(u"data");
  ASSERT_NE(set, nullptr);
  CTab& main = *set->groups.Get(0);
  // The file gives this group no shortcuts, so the single entry is the added option shortcut. That
  // it has an entry at all shows the group was refreshed as part of loading.
  ASSERT_EQ(main.entries.Count(), 1);
  EXPECT_EQ(main.entries.Get(0)->name, u"Plugin Option");
  EXPECT_GT(set->iconsPerRow, 0);
}

TEST_F(TabSetTest, DeletingTheCurrentLastGroupMakesTheNewLastCurrent) {
  CTabSet set;
  for (std::u16string_view caption : {u"a", u"b", u"c"}) NewGroup(set, caption);
  set.currentGroup = 2;
  DeleteGroupAt(set, 2);
  EXPECT_EQ(set.currentGroup, 1);
  // Deleting a group before the current one moves "b" from index 1 to 0, and the current index
  // follows it.
  DeleteGroupAt(set, 0);
  EXPECT_EQ(set.currentGroup, 0);
  EXPECT_EQ(CurrentGroup(set)->caption, u"b");
  DeleteGroupAt(set, 0);
  // An empty set has -1 as its current index, and CurrentGroup answers null.
  EXPECT_EQ(set.currentGroup, -1);
  EXPECT_EQ(CurrentGroup(set), nullptr);
}

}  // namespace
}  // namespace ts
