/*
 * Checks what starting an entry does: the confirmation, the launch or command, the use count and
 * time, and the new order of the group. Tests build a group, refresh it and go through Start,
 * which selects the entry and calls LaunchEntry. The effects are read back from the entry, the
 * registry and the fixture's records of launches, message boxes and exit requests. Answers to a
 * confirmation are queued before the start that asks for it. The option command's handler outlives
 * a device, so the test that installs one removes it again.
 */
#include "engine/launch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/commands.h"
#include "engine/entry_names.h"
#include "engine/refresh.h"
#include "engine/tab_sets.h"
#include "engine/usage.h"
#include "engine_device.h"
#include "platform/child_process.h"
#include "platform/clock.h"
#include "platform/host/device.h"
#include "platform/host/shell.h"
#include "platform/host/ui.h"
#include "platform/registry.h"

namespace ts {
namespace {

using platform::shell::Launch;
using platform::shell::Launched;
using platform::shell::SystemExit;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LaunchTest : public EngineTest {
 protected:
  // Runs before each test body, so the tests can name this program and its shortcut without
  // writing them.
  LaunchTest() {
    WriteProgram(u"\\Windows\\calendar.exe");
    WriteLnk(u"\\Windows\\Start Menu\\Programs\\Calendar.lnk", u"\\Windows\\calendar.exe");
  }

  // Starts the entry as the action key does: with the selection on it.
  static bool Start(CShortcutEntry& entry) {
    entry.group->selectedItem = entry.group->entries.IndexOf(&entry);
    // Begins as true so that a LaunchEntry that forgets to write its result is noticed: tests that
    // expect false, such as the declined confirmation, would then fail.
    bool orderChanged = true;
    LaunchEntry(entry, orderChanged);
    return orderChanged;
  }

  // Returns the first entry of that name. It throws when there is none, because a function
  // returning a reference cannot use the ASSERT macros; the exception fails the test.
  static CShortcutEntry& EntryNamed(const CTab& group, std::u16string_view name) {
    for (CShortcutEntry* entry : group.entries) {
      if (EntryName(*entry) == name) return *entry;
    }
    throw std::runtime_error("no entry " + platform::text::ToUtf8(name));
  }

  // Gives no value when the number cannot be read, which keeps "never stored" apart from a stored
  // zero.
  static std::optional<uint32_t> Stored(std::u16string_view key, std::u16string_view name) {
    uint32_t value = 0;
    if (!HomeData()->registry.ReadNumber(key, name, value)) return std::nullopt;
    return value;
  }
};

TEST_F(LaunchTest, AStartIsCountedWhereAnotherProcessOfTheDeviceReadsIt) {
  ASSERT_TRUE(platform::clock::SetLocalTime({2007, 3, 15, 14, 30, 5}));
  WriteConfig(u"data", R"(<tabset><tab caption="Main">
    <shortcut target="%CSIDL_PROGRAMS%\Calendar.lnk"/></tab></tabset>)");
  CTab& group = *GetTabSet(u"data")->groups.Get(0);
  CShortcutEntry& calendar = EntryNamed(group, u"Calendar");
  Start(calendar);
  Start(calendar);
  EXPECT_EQ(calendar.clickCount, 2);
  // The stamp is 2631 * 86400 + 52205, where 52205 is 14:30:05 in seconds, so it holds whole days
  // and the time of day in one number.
  EXPECT_EQ(calendar.lastUse, 227370605u);
  EXPECT_THAT(Launched(), ElementsAre(Launch{u"\\Windows\\calendar.exe", u""},
                                      Launch{u"\\Windows\\calendar.exe", u""}));

  const std::filesystem::path folder = device_.folder();
  // The child opens the same folder as a reader and goes to the registry directly, so it sees only
  // what the starts have written out, not this process's memory. Its exit code names the step that
  // failed: 10 for the device, 11 for the count, 12 for the time and 13 for wrong values.
  const int child = tstest::RunInChild([&] {
    if (!platform::device::Open(folder, nullptr, platform::device::Access::Reader)) return 10;
    using platform::registry::Key;
    using platform::registry::Root;
    auto counts = Key::Open(Root::CurrentUser, u"\\Software\\Tamsel\\Shortcut\\ClickCount");
    auto times = Key::Open(Root::CurrentUser, u"\\Software\\Tamsel\\Shortcut\\ClickDays");
    uint32_t count = 0;
    uint32_t time = 0;
    if (!counts ||
        counts->GetDword(u"data.Main.Calendar", count) != platform::registry::Status::Ok) {
      return 11;
    }
    if (!times || times->GetDword(u"data.Main.Calendar", time) != platform::registry::Status::Ok) {
      return 12;
    }
    return count == 2 && time == 227370605u ? 0 : 13;
  });
  EXPECT_EQ(child, 0);
}

// Three programs A, B and C in configuration order; each letter of starts is one launch, a minute
// after the one before, and order gives the group's entries afterwards by their first letters.
struct OrderCase {
  const char* what;
  int32_t groupSort;
  int32_t setSort;
  std::string starts;
  std::string order;
  // What the last start alone reported, since each start overwrites the result of the one before.
  bool orderChanged;
};

class LaunchOrderTest : public LaunchTest, public ::testing::WithParamInterface<OrderCase> {
 protected:
  // The ending stays in an entry's name, so this serves both for the path and for finding the
  // entry; the first letter is enough to tell the three apart.
  static std::u16string ProgramName(char letter) { return std::u16string(1, letter) + u".exe"; }
};

TEST_P(LaunchOrderTest, UseBasedModesMoveTheStartedEntryAndTheSelectionWithIt) {
  const OrderCase& c = GetParam();
  CTabSet set;
  set.settings.sort = c.setSort;
  CTab& group = NewGroup(set);
  group.sort = c.groupSort;
  for (char letter : std::string("ABC")) {
    const std::u16string path = u"\\Windows\\" + ProgramName(letter);
    WriteProgram(path);
    AddRecord(group, kShortcutFile, path);
  }
  RefreshGroup(group);

  bool orderChanged = false;
  for (char letter : c.starts) {
    // Moves the clock on before each start, so that no two uses share a time and the recent modes
    // have a clear order.
    platform::clock::AdvanceSeconds(60);
    orderChanged = Start(EntryNamed(group, ProgramName(letter)));
  }
  std::string order;
  for (const std::string& name : Names(group)) order += name.front();
  EXPECT_EQ(order, c.order) << c.what;
  EXPECT_EQ(orderChanged, c.orderChanged) << c.what;
  // The selection is an index, so it must be changed along with the order to stay on the started
  // entry.
  EXPECT_EQ(EntryName(*group.entries.Get(group.selectedItem)), ProgramName(c.starts.back()))
      << c.what;
}

// The group's mode wins over the set's, and the set's counts only when the group says default. In
// "recent", C gives CAB and then A gives ACB. In "frequency", the two starts of C keep it first
// and B then passes A, which gives CBA. In the tie, B and C have one use each and A none, so B
// comes before C as configured.
INSTANTIATE_TEST_SUITE_P(
    Modes, LaunchOrderTest,
    ::testing::Values(OrderCase{"none", kSortNone, kSortRecent, "CB", "ABC", false},
                      OrderCase{"default of a default set", kSortDefault, kSortDefault, "CB", "ABC",
                                false},
                      OrderCase{"recent", kSortRecent, kSortNone, "CA", "ACB", true},
                      OrderCase{"recent by the set", kSortDefault, kSortRecent, "BC", "CBA", true},
                      OrderCase{"frequency", kSortFrequency, kSortNone, "CCB", "CBA", true},
                      OrderCase{"frequency ties keep configuration order", kSortFrequency,
                                kSortNone, "CB", "BCA", true}));

TEST_F(LaunchTest, DecliningTheConfirmationChangesNothing) {
  CTabSet set;
  CTab& group = NewGroup(set);
  group.sort = kSortRecent;
  AddRecord(group, kShortcutFile, u"\\Windows\\calendar.exe");
  // Only this record asks first. It stands second in a group sorted by recent use, so a start that
  // goes through is visible as a move to the front.
  AddRecord(group, kShortcutFile, u"\\Windows\\Start Menu\\Programs\\Calendar.lnk").confirm = true;
  RefreshGroup(group);
  CShortcutEntry& confirmed = *group.entries.Get(1);

  platform::ui::QueueMessageBoxAnswer(platform::ui::IDNO);
  EXPECT_FALSE(Start(confirmed));
  EXPECT_EQ(confirmed.clickCount, 0);
  EXPECT_EQ(confirmed.lastUse, 0u);
  // The entry must keep both its place and its address; the test holds a reference to it over both
  // starts.
  EXPECT_EQ(group.entries.Get(1), &confirmed);
  EXPECT_THAT(Launched(), IsEmpty());
  // Nothing may reach the registry either. The set has no name here, so the value name begins with
  // the dot.
  EXPECT_EQ(Stored(kClickCountKey, u".Main.Calendar"), std::nullopt);

  platform::ui::QueueMessageBoxAnswer(platform::ui::IDYES);
  EXPECT_TRUE(Start(confirmed));
  EXPECT_EQ(confirmed.clickCount, 1);
  EXPECT_EQ(group.entries.Get(0), &confirmed);
  EXPECT_EQ(Launched().size(), 1u);

  const std::vector<platform::ui::MessageBoxRequest> boxes = platform::ui::ShownMessageBoxes();
  // The declined question is recorded as well, which makes two boxes for one launch.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, u"Are you sure you want to execute \"Calendar\" ?");
  EXPECT_EQ(boxes[0].caption, u"");
  EXPECT_EQ(boxes[0].style, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION);
}

// The file name contains what a formatting function would take for placeholders. It has to come
// out unchanged in the question, so it may only be inserted as text and never be used as a format.
TEST_F(LaunchTest, ANameHoldingPercentSignsIsAskedAboutAsWritten) {
  WriteLnk(u"\\Windows\\100% %s %d %n.lnk", u"\\Windows\\calendar.exe");
  CTabSet set;
  CTab& group = NewGroup(set);
  AddRecord(group, kShortcutFile, u"\\Windows\\100% %s %d %n.lnk").confirm = true;
  RefreshGroup(group);
  Start(*group.entries.Get(0));
  const std::vector<platform::ui::MessageBoxRequest> boxes = platform::ui::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Are you sure you want to execute \"100% %s %d %n\" ?");
}

TEST(FormatConfirmationTest, PutsTheNameInTheOnePlaceForIt) {
  // Only the first %s is replaced and the result is not scanned again: the inserted "%s" stays as
  // it is, and so does the second one of the format.
  EXPECT_EQ(FormatConfirmation(u"Start \"%s\" %s?", u"%s"), u"Start \"%s\" %s?");
  EXPECT_EQ(FormatConfirmation(u"No place", u"x"), u"No place");
  EXPECT_EQ(FormatConfirmation(u"", u"x"), u"");
  // The name is cut to 255 characters, but the text around it is kept, so the closing bracket
  // survives a name of 300.
  EXPECT_EQ(FormatConfirmation(u"[%s]", std::u16string(300, u'n')),
            u"[" + std::u16string(255, u'n') + u"]");
}

TEST_F(LaunchTest, FilesAndFolderEntriesStartWithTheRecordsArguments) {
  WriteProgram(u"\\My Documents\\Tools\\zip.exe");
  CTabSet set;
  CTab& group = NewGroup(set);
  AddRecord(group, kShortcutFile, u"\\Windows\\calendar.exe").args = u"-week";
  AddRecord(group, kShortcutFile, u"\\Windows\\Start Menu\\Programs\\Calendar.lnk");
  CShortcutInfo& folder = AddRecord(group, kShortcutDir, u"\\My Documents\\Tools");
  folder.mask = u"*.exe";
  // Arguments given to a folder record go to the files listed from it, as the start of zip.exe
  // with -x shows.
  folder.args = u"-x";
  RefreshGroup(group);
  // The loop walks the same list that a start can reorder, so giving this group a sort by use
  // would move entries under it.
  for (CShortcutEntry* entry : group.entries) Start(*entry);
  EXPECT_THAT(Launched(), ElementsAre(Launch{u"\\Windows\\calendar.exe", u"-week"},
                                      Launch{u"\\Windows\\calendar.exe", u""},
                                      Launch{u"\\My Documents\\Tools\\zip.exe", u"-x"}));
}

TEST_F(LaunchTest, TheEnginesCommandsOpenTheHelpFileAndRestartOrSwitchOffTheDevice) {
  WriteProgram(u"\\Windows\\iexplore.exe");
  device_.WriteFile(std::u16string(kPluginFolder) + u"\\TamselShortcut.htm", "<html/>");
  CTabSet set;
  CTab& group = NewGroup(set);
  for (std::u16string_view name : {u"help", u"RESTART", u"shutdown"}) {
    AddRecord(group, kShortcutCmd, name);
  }
  RefreshGroup(group);
  for (CShortcutEntry* entry : group.entries) Start(*entry);
  // The help file's path contains a space, so it is passed to the browser in quotes. Restart and
  // shutdown launch no program and appear only among the exit requests, in the order started.
  EXPECT_THAT(Launched(), ElementsAre(Launch{u"\\Windows\\iexplore.exe",
                                             u"\"\\Program Files\\Tamsel\\TamselShortcut.htm\""}));
  EXPECT_THAT(platform::shell::SystemExitRequests(),
              ElementsAre(SystemExit::Restart, SystemExit::PowerOff));
  EXPECT_EQ(group.entries.Get(0)->clickCount, 1);
}

CShortcutEntry* optionStartedWith = nullptr;
// Starts at -1, which no count can be, so a handler that never ran is not mistaken for one that
// saw a count of 0.
int32_t optionCountWhenStarted = -1;

void RecordOptionStart(CShortcutEntry& entry) {
  optionStartedWith = &entry;
  optionCountWhenStarted = entry.clickCount;
}

TEST_F(LaunchTest, TheOptionCommandRunsTheInstalledHandlerAfterCountingTheStart) {
  CTabSet set;
  CTab& group = NewGroup(set);
  AddRecord(group, kShortcutCmd, u"OPTION");
  AddRecord(group, kShortcutCmd, u"nonesuch");
  RefreshGroup(group);
  CShortcutEntry& option = *group.entries.Get(0);

  // Until the settings window installs its handler, the command does nothing but count.
  Start(option);
  EXPECT_EQ(option.clickCount, 1);
  EXPECT_THAT(Launched(), IsEmpty());

  InstallCommandHandler(kOptionCommand, RecordOptionStart);
  Start(option);
  // Takes the handler out before the checks, so that it does not stay behind for later tests in
  // this process.
  InstallCommandHandler(kOptionCommand, nullptr);
  EXPECT_EQ(optionStartedWith, &option);
  // This is the second start, and the handler already sees 2, so the count is raised before the
  // handler runs.
  EXPECT_EQ(optionCountWhenStarted, 2);

  CShortcutEntry& unknown = *group.entries.Get(1);
  Start(unknown);
  EXPECT_EQ(unknown.record->command, nullptr);
  // A command that was not recognised has nothing to run, and its start is not counted, unlike
  // that of an option command without a handler.
  EXPECT_EQ(unknown.clickCount, 0);
}

}  // namespace
}  // namespace ts
