/*
 * Drives the shortcut editor with scripted keys and checks which controls it shows for each type
 * and what it stores in the record on OK. The fixture supplies a group; a test makes a record for
 * it, queues the words with Drive and then calls EditShortcut, which edits that record in place
 * and returns whether it was accepted. Unlike in the settings window, soft1 is OK and soft2 is
 * Cancel directly, with no menu between. From the type spinner, one down reaches the confirm box
 * and two reach the first box of the panel, which the key words rely on.
 */
#include "settings/shortcut_editor.h"

#include <gtest/gtest.h>

#include "platform/host/windows.h"
#include "settings/resource.h"
#include "settings_device.h"

namespace ts {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Shown() reports in this order, so the expected lists must follow it. The type spinner and its
// label are left out because they stay visible for every type.
constexpr int kPanelControls[] = {IDC_SHORTCUT_CONFIRM, IDC_FILE_LABEL,  IDC_FILE_TARGET,
                                  IDC_FILE_BROWSE,      IDC_FILE_ARGS,   IDC_FOLDER_LABEL,
                                  IDC_FOLDER_TARGET,    IDC_FOLDER_MASK, IDC_FOLDER_INCSUB,
                                  IDC_COMMAND_LABEL,    IDC_COMMAND};

class ShortcutEditorTest : public SettingsTest {
 protected:
  // The set can be loaded in the initializer list because the base class, which sets up the
  // device, is constructed first. group_ refers to the group inside that set and is not a copy.
  ShortcutEditorTest() : group_(*LoadSet("<tabset><tab caption='Main'/></tabset>").groups.Get(0)) {
    WriteProgram(u"\\Windows\\calc.exe");
  }

  // Adds the record to the group and returns a reference to that same record, so a test sees the
  // editor's result in it directly.
  CShortcutInfo& Record(int32_t kind, std::u16string_view target) {
    CShortcutInfo& record = group_.AddRecord();
    record.kind = kind;
    record.target = target;
    return record;
  }
  const windows::ControlState& At(size_t word, int id) const { return Control(Front(word), id); }
  // The panel controls shown before word `word`.
  std::vector<int> Shown(size_t word) const {
    std::vector<int> shown;
    for (const int id : kPanelControls) {
      if (At(word, id).visible) shown.push_back(id);
    }
    return shown;
  }
  // The arrows of the command spinner: the up-down control that follows it.
  bool CommandArrowsShown(size_t word) const {
    const std::vector<windows::ControlState>& controls = Front(word).controls;
    // Arrows are looked up by position, as the control right after the spinner. The bound leaves
    // room for that neighbour, so a spinner at the very end of the list ends in the failure below
    // instead of a read past the end.
    for (size_t i = 0; i + 1 < controls.size(); ++i) {
      if (controls[i].id == IDC_COMMAND) {
        EXPECT_EQ(controls[i + 1].className, "updown");
        return controls[i + 1].visible;
      }
    }
    ADD_FAILURE() << "no command spinner";
    return false;
  }

  CTab& group_;
};

TEST_F(ShortcutEditorTest, ANewShortcutOpensAsAFileWithEmptyBoxes) {
  // Built outside the group's list, as a shortcut that has not been added yet. The true passed to
  // EditShortcut selects the title "New Shortcut"; the other tests pass false and edit an existing
  // record.
  CShortcutInfo record(group_);
  Drive("");
  EXPECT_FALSE(EditShortcut(nullptr, record, true));
  EXPECT_EQ(Front(0).title, u"New Shortcut");
  EXPECT_THAT(Front(0).softkeys, ElementsAre(u"OK", u"Cancel"));
  EXPECT_THAT(At(0, IDC_SHORTCUT_TYPE).items, ElementsAre(u"None", u"File", u"Folder", u"Command"));
  EXPECT_EQ(At(0, IDC_SHORTCUT_TYPE).text, u"File");
  EXPECT_TRUE(At(0, IDC_SHORTCUT_TYPE).focused);
  EXPECT_EQ(At(0, IDC_FILE_TARGET).text, u"");
  EXPECT_EQ(At(0, IDC_FILE_ARGS).text, u"");
  EXPECT_FALSE(At(0, IDC_SHORTCUT_CONFIRM).checked);
  EXPECT_THAT(Shown(0), ElementsAre(IDC_SHORTCUT_CONFIRM, IDC_FILE_LABEL, IDC_FILE_TARGET,
                                    IDC_FILE_BROWSE, IDC_FILE_ARGS));
}

TEST_F(ShortcutEditorTest, TheTypeSpinnerShowsThePanelOfItsType) {
  CShortcutInfo& record = Record(kShortcutFile, u"\\Windows\\calc.exe");
  // Starting at File, the second of the four types, the spinner goes to Folder, then Command, then
  // wraps round to None. The confirm box belongs to all three panels and disappears only with
  // None.
  Drive("right right right");
  EditShortcut(nullptr, record, false);
  EXPECT_THAT(Shown(1), ElementsAre(IDC_SHORTCUT_CONFIRM, IDC_FOLDER_LABEL, IDC_FOLDER_TARGET,
                                    IDC_FOLDER_MASK, IDC_FOLDER_INCSUB));
  EXPECT_FALSE(CommandArrowsShown(1));
  EXPECT_THAT(Shown(2), ElementsAre(IDC_SHORTCUT_CONFIRM, IDC_COMMAND_LABEL, IDC_COMMAND));
  EXPECT_TRUE(CommandArrowsShown(2));
  EXPECT_THAT(At(2, IDC_COMMAND).items,
              ElementsAre(u"Plugin Option", u"Plugin Help", u"Restart", u"Shutdown"));
  // Type "None": only the type spinner and its label remain.
  EXPECT_THAT(Shown(3), IsEmpty());
  EXPECT_FALSE(CommandArrowsShown(3));
  // Only the record's own panel was filled.
  EXPECT_EQ(At(1, IDC_FOLDER_TARGET).text, u"");
}

TEST_F(ShortcutEditorTest, AFileTurnedIntoAFolderNeedsAFolder) {
  CShortcutInfo& record = Record(kShortcutFile, u"\\Windows\\calc.exe");
  record.args = u"-a";
  // The first OK meets the empty folder box and is refused; action dismisses the message and the
  // editor is back at Front(3). Two downs then reach the folder box, and the second OK is
  // accepted.
  Drive("right soft1 action down down text:\\Windows soft1");
  EXPECT_TRUE(EditShortcut(nullptr, record, false));
  EXPECT_THAT(Messages(), ElementsAre(u"Please input valid data!"));
  EXPECT_EQ(Front(3).title, u"Edit Shortcut");
  EXPECT_EQ(record.kind, kShortcutDir);
  EXPECT_EQ(record.target, u"\\Windows");
  EXPECT_EQ(record.args, u"-a") << "the file panel's fields keep their values";
}

TEST_F(ShortcutEditorTest, FilePanelStoresTargetArgumentsAndConfirmation) {
  CShortcutInfo& record = Record(kShortcutFile, u"\\Windows\\calc.exe");
  record.mask = u"*.kept";
  record.iconfile = u"\\Windows\\icons.dll";
  record.iconindex = 3;
  // The first action ticks the confirm box. Typing replaces the old target as a whole, and two
  // more downs pass the browse button to reach the arguments. The test never creates notes.exe, so
  // OK does not depend on the file being there.
  Drive("down action down text:\\Windows\\notes.exe down down text:-x soft1");
  EXPECT_TRUE(EditShortcut(nullptr, record, false));
  EXPECT_EQ(record.kind, kShortcutFile);
  EXPECT_EQ(record.target, u"\\Windows\\notes.exe");
  EXPECT_EQ(record.args, u"-x");
  EXPECT_TRUE(record.confirm);
  // The file panel has no control for the mask or the icon, so OK must leave these fields alone
  // rather than clear them.
  EXPECT_EQ(record.mask, u"*.kept");
  EXPECT_EQ(record.iconfile, u"\\Windows\\icons.dll");
  EXPECT_EQ(record.iconindex, 3);
}

// Each box takes what its field stores: 259 characters of a path, 258 of arguments or a mask. The
// person sees the box stop instead of finding a cut path after OK.
TEST_F(ShortcutEditorTest, EveryBoxTakesNoMoreThanItsFieldStores) {
  // The path has 9 + 300 + 4 = 313 characters and is cut to 259, losing its extension; the 300 of
  // the second text are cut to 258. Neither contains a space, at which Drive would split the word.
  // The same keys serve both panels, since two downs lead from the path to the arguments or to the
  // mask.
  const std::string path = "\\Windows\\" + std::string(300, 'p') + ".exe";
  const std::string more = std::string(300, 'm');
  const std::string typed = "down down text:" + path + " down down text:" + more + " soft1";
  for (const int32_t kind : {kShortcutFile, kShortcutDir}) {
    CShortcutInfo& record = Record(kind, u"");
    Drive(typed);
    EXPECT_TRUE(EditShortcut(nullptr, record, false));
    const bool file = kind == kShortcutFile;
    // Word 3 comes right after the path was typed and word 6 just before OK, so these two checks
    // see the boxes themselves; the next two see what was stored.
    EXPECT_EQ(At(3, file ? IDC_FILE_TARGET : IDC_FOLDER_TARGET).text.size(), 259u);
    EXPECT_EQ(At(6, file ? IDC_FILE_ARGS : IDC_FOLDER_MASK).text, U16(more.substr(0, 258)));
    EXPECT_EQ(record.target, U16(path.substr(0, 259)));
    EXPECT_EQ(file ? record.args : record.mask, U16(more.substr(0, 258)));
  }
}

TEST_F(ShortcutEditorTest, FolderPanelStoresFolderMaskAndSubfolders) {
  CShortcutInfo& record = Record(kShortcutDir, u"\\My Documents");
  // Four downs pass the confirm box and the folder box without changing them and stop at the mask;
  // one more reaches the subfolders box, which action ticks.
  Drive("down down down down text:*.txt down action soft1");
  EXPECT_TRUE(EditShortcut(nullptr, record, false));
  EXPECT_EQ(At(0, IDC_FOLDER_TARGET).text, u"\\My Documents");
  EXPECT_EQ(record.target, u"\\My Documents");
  EXPECT_EQ(record.mask, u"*.txt");
  EXPECT_TRUE(record.incsub);
  EXPECT_FALSE(record.confirm);
}

TEST_F(ShortcutEditorTest, ACommandIsShownByItsCaptionAndStoredByItsName) {
  CShortcutInfo& restart = Record(kShortcutCmd, u"restart");
  Drive("soft1");
  EXPECT_TRUE(EditShortcut(nullptr, restart, false));
  EXPECT_EQ(At(0, IDC_COMMAND).text, u"Restart");
  EXPECT_EQ(restart.target, u"restart");

  // A name that is not among the commands is shown as the first one, Plugin Option. One right
  // moves on to Plugin Help, and OK stores its name, "help", over the unknown one.
  CShortcutInfo& unknown = Record(kShortcutCmd, u"launch-missiles");
  Drive("down down right soft1");
  EXPECT_TRUE(EditShortcut(nullptr, unknown, false));
  EXPECT_EQ(At(0, IDC_COMMAND).text, u"Plugin Option");
  EXPECT_EQ(unknown.target, u"help");
}

TEST_F(ShortcutEditorTest, TypeNoneIsAcceptedWithoutAValueAndKeepsTheRest) {
  CShortcutInfo& record = Record(kShortcutFile, u"\\Windows\\calc.exe");
  record.confirm = true;
  // One left from File gives None, whose panel is empty. OK then changes the kind alone: the
  // target and the confirm flag survive although their controls are hidden.
  Drive("left soft1");
  EXPECT_TRUE(EditShortcut(nullptr, record, false));
  EXPECT_THAT(Messages(), IsEmpty());
  EXPECT_EQ(record.kind, kShortcutNone);
  EXPECT_EQ(record.target, u"\\Windows\\calc.exe");
  EXPECT_TRUE(record.confirm);
}

TEST_F(ShortcutEditorTest, TheBrowseButtonPutsThePickedPathInTheBox) {
  device_.WriteFile(u"\\Windows\\Start Menu\\notes.txt", "notes");
  CShortcutInfo& record = Record(kShortcutFile, u"");
  // The browser opens on the start menu: "..", "Programs", "notes.txt".
  Drive("down down down action down down soft1 soft1");
  EXPECT_TRUE(EditShortcut(nullptr, record, false));
  EXPECT_EQ(Front(4).title, u"File Browser");
  EXPECT_EQ(At(7, IDC_FILE_TARGET).text, u"\\Windows\\Start Menu\\notes.txt");
  EXPECT_EQ(record.target, u"\\Windows\\Start Menu\\notes.txt");
}

// The confirm box and the path are both changed before soft2, so the unchanged record shows that
// edits stay in the controls until OK. The right is pressed in the path box and therefore does not
// switch the type.
TEST_F(ShortcutEditorTest, CancelLeavesTheShortcutAsItWas) {
  CShortcutInfo& record = Record(kShortcutFile, u"\\Windows\\calc.exe");
  Drive("down action down text:x right soft2");
  EXPECT_FALSE(EditShortcut(nullptr, record, false));
  EXPECT_EQ(record.kind, kShortcutFile);
  EXPECT_EQ(record.target, u"\\Windows\\calc.exe");
  EXPECT_FALSE(record.confirm);
}

}  // namespace
}  // namespace ts
