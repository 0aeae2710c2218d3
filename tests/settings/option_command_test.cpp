#include "settings/option_command.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <optional>
#include <ostream>
#include <string>

#include "engine/commands.h"
#include "engine/launch.h"
#include "engine/notifiers.h"
#include "files/file_writes.h"
#include "model/home_notifier.h"
#include "platform/files.h"
#include "platform/host/device.h"
#include "settings/resource.h"
#include "settings_device.h"

namespace ts {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr std::string_view kConfig =
    "<tabset><tab caption='Main'><shortcut target='\\Windows\\calc.exe'/>"
    "<shortcut cmd='cmd' target='option'/></tab></tabset>";

// The device's file writes with one of their calls failing with EIO, while the object lives.
class FailingWrites {
 public:
  enum class Call { kWrite, kFolderFlush };
  explicit FailingWrites(Call call) {
    platform::host::FileWrites writes = platform::host::SystemWrites();
    if (call == Call::kWrite) {
      writes.write = [](int, const void*, size_t) -> ssize_t { return Eio(); };
    } else {
      writes.syncFolder = [](const char*) { return Eio(); };
    }
    platform::host::Writes() = writes;
  }
  ~FailingWrites() { platform::host::Writes() = platform::host::SystemWrites(); }
  FailingWrites(const FailingWrites&) = delete;
  FailingWrites& operator=(const FailingWrites&) = delete;

 private:
  static int Eio() {
    errno = EIO;
    return -1;
  }
};

// Counts what every plugin object would hear.
class CountingNotifier : public CHomeNotifier {
 public:
  void OnSelectionChange(CTabSet&, uint32_t) override {}
  void OnGroupChange(CTabSet&, bool) override {}
  void OnDataChange(CTabSet& set) override { changed.push_back(&set); }
  std::vector<CTabSet*> changed;
};

class OptionCommandTest : public SettingsTest {
 protected:
  OptionCommandTest() {
    // As the library does when it is loaded.
    InstallOptionCommand();
    WriteProgram(u"\\Windows\\calc.exe");
    RegisterNotifier(first_);
    RegisterNotifier(second_);
  }
  ~OptionCommandTest() override {
    UnregisterNotifier(first_);
    UnregisterNotifier(second_);
  }

  // Starts the set's "option" shortcut as the band does.
  void StartOption(CTabSet& set) {
    for (CShortcutEntry* entry : set.groups.Get(0)->entries) {
      if (IsOptionCommand(entry->record)) {
        bool orderChanged = false;
        LaunchEntry(*entry, orderChanged);
        return;
      }
    }
    ADD_FAILURE() << "no option entry";
  }

  std::string File() const { return DeviceFileText(ConfigFile(u"Test")); }

  CountingNotifier first_;
  CountingNotifier second_;
};

TEST_F(OptionCommandTest, OkSavesTheFileAndTellsEveryPluginObject) {
  CTabSet& set = LoadSet(kConfig);
  Drive("action text:Tools soft1 soft2 1");
  StartOption(set);
  EXPECT_EQ(set.groups.Get(0)->caption, u"Tools");
  EXPECT_EQ(File(), Serialise(set));
  EXPECT_THAT(File(), HasSubstr("caption=\"Tools\""));
  EXPECT_THAT(first_.changed, ElementsAre(&set));
  EXPECT_THAT(second_.changed, ElementsAre(&set));
  EXPECT_FALSE(platform::ui::IsWaitCursorShown());
}

TEST_F(OptionCommandTest, CancelChangesNeitherTheFileNorTheSet) {
  CTabSet& set = LoadSet(kConfig);
  const std::string file = File();
  const std::string before = Serialise(set);
  Drive("action text:Tools soft1 soft1 7 soft1 soft2 2");
  StartOption(set);
  EXPECT_EQ(File(), file);
  EXPECT_EQ(Serialise(set), before);
  EXPECT_THAT(first_.changed, IsEmpty());
}

TEST_F(OptionCommandTest, AnAcceptedWindowGetsBackItsOptionShortcut) {
  CTabSet& set = LoadSet(kConfig);
  // The group's shortcut list deletes the option shortcut (the second row).
  Drive("action soft2 1 down soft2 3 soft1 soft1 soft1 soft2 1");
  StartOption(set);
  const CTab& group = *set.groups.Get(0);
  ASSERT_EQ(group.shortcuts.Count(), 2);
  EXPECT_TRUE(IsOptionCommand(group.shortcuts.Get(1)));
  EXPECT_THAT(File(), HasSubstr("target=\"option\""));
}

TEST_F(OptionCommandTest, ASetLoadedFromTheDefaultsGetsAFileOfItsOwnOnOk) {
  WriteConfig(u"default", kConfig);
  CTabSet& set = *GetTabSet(u"Fresh");
  Drive("soft2 1");
  StartOption(set);
  EXPECT_EQ(DeviceFileText(ConfigFile(u"Fresh")), Serialise(set));
  EXPECT_EQ(DeviceFileText(ConfigFile(u"default")), kConfig);
}

// Only the folder's flush failed after the new file took the old one's name: the file holds the
// new settings, which the next start shows, so the band takes them too and the person is warned.
TEST_F(OptionCommandTest, AFileTheStorageCouldNotConfirmIsTakenWithAWarning) {
  CTabSet& set = LoadSet(kConfig);
  const FailingWrites failing(FailingWrites::Call::kFolderFlush);
  Drive("action text:Tools soft1 soft2 1 action");
  StartOption(set);
  EXPECT_THAT(Messages(), ElementsAre(u"The settings were written, but the storage could not "
                                      u"confirm it: a power cut may still lose them."));
  EXPECT_EQ(set.groups.Get(0)->caption, u"Tools");
  EXPECT_EQ(File(), Serialise(set));
  EXPECT_THAT(first_.changed, ElementsAre(&set));
  EXPECT_TRUE(windows::GetTopLevelWindows().empty());
  EXPECT_FALSE(platform::ui::IsWaitCursorShown());
}

// Each way the device refuses the file: the person is told why, the window stays open with the
// edit, and neither the band nor the file changes.
struct RefusedSave {
  const char* what;
  std::u16string_view message;
};

void PrintTo(const RefusedSave& c, std::ostream* os) { *os << c.what; }

class RefusedSaveTest : public OptionCommandTest,
                        public ::testing::WithParamInterface<RefusedSave> {
 protected:
  // The set, and the device made to refuse writing its file.
  CTabSet& RefusingSet() {
    const std::string_view what = GetParam().what;
    if (what == std::string_view("a read-only file")) {
      CTabSet& set = LoadSet(kConfig);
      EXPECT_TRUE(
          platform::files::SetAttributes(ConfigFile(u"Test"), platform::files::kAttrReadOnly));
      return set;
    }
    if (what == std::string_view("a full store")) {
      // A set from the defaults has no file yet, and the store has no KB left for one.
      WriteConfig(u"default", kConfig);
      CTabSet& set = *GetTabSet(u"Test");
      platform::device::Config config = platform::device::Current();
      uint64_t freeKB = 0;
      EXPECT_TRUE(platform::files::GetFreeSpaceKB(u"\\", freeKB));
      config.storeSizeKB -= freeKB;
      EXPECT_TRUE(platform::device::SaveConfig(config));
      return set;
    }
    if (what == std::string_view("an I/O error")) {
      CTabSet& set = LoadSet(kConfig);
      failing_.emplace(FailingWrites::Call::kWrite);
      return set;
    }
    // The folder of the library's files is gone (as on a storage card that was taken out).
    CTabSet& set = LoadSet(kConfig);
    EXPECT_TRUE(platform::files::DeleteFile(ConfigFile(u"Test")));
    EXPECT_TRUE(platform::files::RemoveDirectory(kPluginFolder));
    return set;
  }

  std::optional<FailingWrites> failing_;
};

TEST_P(RefusedSaveTest, TellsWhyAndKeepsTheWindowOpenWithTheEdits) {
  CTabSet& set = RefusingSet();
  const std::string file = File();
  const std::string before = Serialise(set);
  // The first group's caption becomes Tools; Menu, OK; the message is dismissed.
  Drive("action text:Tools soft1 soft2 1 action");
  StartOption(set);
  EXPECT_THAT(Messages(), ElementsAre(GetParam().message));
  EXPECT_EQ(Last().title, u"Tamsel Shortcut");
  const auto& rows = Control(Last(), IDC_GROUP_LIST).rows;
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0][1], u"Tools");
  EXPECT_EQ(Serialise(set), before);
  EXPECT_EQ(File(), file);
  EXPECT_THAT(first_.changed, IsEmpty());
  EXPECT_FALSE(platform::ui::IsWaitCursorShown());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedSaveTest,
    ::testing::Values(
        RefusedSave{"a read-only file", u"The settings were not saved: the file is read-only."},
        RefusedSave{"a full store", u"The settings were not saved: the storage is full."},
        RefusedSave{"a missing folder",
                    u"The settings were not saved: the folder cannot be written."},
        RefusedSave{"an I/O error",
                    u"The settings were not saved: the storage reported an I/O error."}),
    [](const ::testing::TestParamInfo<RefusedSave>& info) {
      std::string name;
      for (const char c : std::string_view(info.param.what)) {
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
      }
      return name;
    });

// The whole path a person takes: a new group with a file picked in the browser and a folder with
// a mask and subfolders, then list mode, a highlight colour and small icons; every level accepted.
TEST_F(OptionCommandTest, AGroupWithShortcutsAndNewDefaultsReachesTheFile) {
  device_.MakeFolder(u"\\Windows\\Start Menu\\Programs");
  ASSERT_TRUE(platform::shell::WriteShortcut(u"\\Windows\\Start Menu\\Programs\\Calc.lnk",
                                             {u"\\Windows\\calc.exe", u""}));
  CTabSet& set = LoadSet(kConfig);
  Drive(
      // Settings window: Action, New; the group editor: a caption, then Menu, Shortcuts.
      "soft1 1 text:Games soft2 1 "
      // Shortcut list: Menu, Add; the editor's "..." opens the browser on the start menu, where
      // Enter opens Programs and OK picks Calc.lnk; OK.
      "soft2 1 down down down action down action down soft1 soft1 "
      // Menu, Add: a folder, its path, its mask, subfolders; OK, and OK for the list.
      "soft2 1 right down down text:\\My down down text:*.txt down action soft1 soft1 "
      // The group editor's OK; Action, Default Settings: the colour, list mode; OK.
      "soft1 soft1 6 down down down down down text:#12AB3f up up up up up right soft1 "
      // Menu, OK.
      "soft2 1");
  StartOption(set);
  EXPECT_THAT(Messages(), IsEmpty());
  ASSERT_EQ(set.groups.Count(), 2);
  const CTab& games = *set.groups.Get(1);
  EXPECT_EQ(games.caption, u"Games");
  ASSERT_EQ(games.shortcuts.Count(), 2);
  EXPECT_EQ(games.shortcuts.Get(0)->target, u"\\Windows\\Start Menu\\Programs\\Calc.lnk");
  EXPECT_EQ(games.shortcuts.Get(1)->kind, kShortcutDir);
  EXPECT_EQ(games.shortcuts.Get(1)->target, u"\\My");
  EXPECT_EQ(games.shortcuts.Get(1)->mask, u"*.txt");
  EXPECT_TRUE(games.shortcuts.Get(1)->incsub);
  EXPECT_EQ(set.settings.mode, kModeMultiline);
  EXPECT_TRUE(set.settings.smallicon);
  const std::string file = File();
  EXPECT_THAT(file, HasSubstr("mode=\"multiline\""));
  EXPECT_THAT(file, HasSubstr("highlight-color=\"#12AB3f\""));
  EXPECT_THAT(file, Not(HasSubstr("smallicon")));
  EXPECT_THAT(file, HasSubstr("caption=\"Games\""));
  EXPECT_THAT(file, HasSubstr("mask=\"*.txt\""));
  EXPECT_THAT(first_.changed, ElementsAre(&set));
}

}  // namespace
}  // namespace ts
