/*
 * Edits a private copy of a shortcut and hands the result back when the dialog is accepted.
 * Initialise loads the controls from the copy, and a change of the type spinner swaps the visible
 * panel without touching the copy. Accept reads the chosen type's panel back, checks its value and
 * closes. EditShortcut then copies the working shortcut over the caller's, so a cancel leaves the
 * original alone.
 */
#include "settings/shortcut_editor.h"

#include <memory>
#include <span>
#include <string>

#include "engine/commands.h"
#include "model/home_data.h"
#include "settings/editor_dialog.h"
#include "settings/file_browser.h"
#include "settings/resource.h"
#include "ui/control_routines.h"
#include "ui/dialog_setup.h"
#include "ui/resource_message.h"
#include "ui/settings_dialog.h"
#include "ui/spinner.h"

namespace ts {

namespace {

namespace windows = platform::windows;
using windows::Window;

constexpr size_t kValueCapacity = 260;

// The controls of each type's panel, which lie on top of each other.
constexpr int kFilePanel[] = {IDC_FILE_LABEL, IDC_FILE_TARGET, IDC_FILE_BROWSE, IDC_FILE_ARGS_LABEL,
                              IDC_FILE_ARGS};
constexpr int kFolderPanel[] = {IDC_FOLDER_LABEL,      IDC_FOLDER_TARGET, IDC_FOLDER_BROWSE,
                                IDC_FOLDER_MASK_LABEL, IDC_FOLDER_MASK,   IDC_FOLDER_INCSUB};
constexpr int kCommandPanel[] = {IDC_COMMAND_LABEL, IDC_COMMAND};

// Null when there is no home data; the callers then leave the command spinner empty and treat the
// value as missing.
const CList<PluginCommand>* CommandTable() {
  const CHomeData* home = HomeData();
  return home ? &home->commands : nullptr;
}

class ShortcutEditor : public EditorDialog {
 public:
  // The copy is built on the same group as the original, so shortcut.group must not be null.
  ShortcutEditor(const CShortcutInfo& shortcut, bool isNew)
      : working_(std::make_unique<CShortcutInfo>(*shortcut.group)), isNew_(isNew) {
    working_->CopyFrom(shortcut);
  }

  bool Show(Window* owner) { return Run(IDD_SHORTCUT_EDITOR, owner) == kDialogAccepted; }
  const CShortcutInfo& Working() const { return *working_; }

 private:
  void Initialise() override {
    SetupDialog(Instance(), Dialog(), IDR_OK_CANCEL, kSetupEditor);
    SetTitle(isNew_ ? IDS_TITLE_NEW_SHORTCUT : IDS_TITLE_EDIT_SHORTCUT);
    FillCommandSpinner();
    // The spinner's index is used directly as the kind, so the strings from IDS_KIND_NONE to
    // IDS_KIND_COMMAND must stand in the order of the kind values.
    CreateSpinner(Instance(), Dialog(), IDC_SHORTCUT_TYPE, IDS_KIND_NONE, IDS_KIND_COMMAND,
                  working_->kind);
    SetTicked(Dialog(), IDC_SHORTCUT_CONFIRM, working_->confirm);
    LimitEditText(Dialog(), IDC_FILE_TARGET, kValueCapacity - 1);
    LimitEditText(Dialog(), IDC_FOLDER_TARGET, kValueCapacity - 1);
    LimitEditText(Dialog(), IDC_FILE_ARGS, kModelTextLength);
    LimitEditText(Dialog(), IDC_FOLDER_MASK, kModelTextLength);
    FillPanel();
    ShowPanel(working_->kind);
  }

  void FillCommandSpinner() {
    // The captions go in by table order, which lets ValueOf turn the spinner's index back into a
    // command. The returned window is kept because ShowPanel has to show and hide it separately
    // from the controls in kCommandPanel.
    commandUpDown_ = CreateSpinner(Instance(), Dialog(), IDC_COMMAND, 0, 0, -1);
    if (const CList<PluginCommand>* commands = CommandTable()) {
      for (const PluginCommand* command : *commands) {
        AddSpinnerEntry(Dialog(), IDC_COMMAND, command->caption);
      }
    }
    SetSpinnerIndex(Dialog(), IDC_COMMAND, 0);
  }

  // Only the panel of the shortcut's own type is filled; the others start empty.
  void FillPanel() {
    switch (working_->kind) {
      case kShortcutFile:
        SetEditText(Dialog(), IDC_FILE_TARGET, working_->target);
        SetEditText(Dialog(), IDC_FILE_ARGS, working_->args);
        break;
      case kShortcutDir:
        SetEditText(Dialog(), IDC_FOLDER_TARGET, working_->target);
        SetEditText(Dialog(), IDC_FOLDER_MASK, working_->mask);
        SetTicked(Dialog(), IDC_FOLDER_INCSUB, working_->incsub);
        break;
      case kShortcutCmd:
        // target holds the command's name while the spinner shows captions, so the name is first
        // turned into a table index.
        SetSpinnerIndex(Dialog(), IDC_COMMAND, FindCommandIndex(working_->target));
        break;
    }
  }

  void ShowControls(std::span<const int> ids, bool shown) const {
    for (const int id : ids) ShowControl(Dialog(), id, shown);
  }

  void ShowPanel(int32_t kind) const {
    // Without a type (none, or nothing selected) only the type spinner and its label remain.
    ShowControl(Dialog(), IDC_SHORTCUT_CONFIRM, kind > kShortcutNone);
    ShowControls(kFilePanel, kind == kShortcutFile);
    ShowControls(kFolderPanel, kind == kShortcutDir);
    ShowControls(kCommandPanel, kind == kShortcutCmd);
    windows::ShowWindow(commandUpDown_, kind == kShortcutCmd);
  }

  void OnCommand(int id) override {
    switch (id) {
      case IDM_OK:
        Accept();
        break;
      case IDM_CANCEL:
        Close(kDialogCancelled);
        break;
      case IDC_SHORTCUT_TYPE:
        // Text typed into a panel stays in its hidden controls, so switching from file to folder
        // and back shows it again.
        ShowPanel(GetSpinnerIndex(Dialog(), IDC_SHORTCUT_TYPE));
        break;
      case IDC_FILE_BROWSE:
        Browse(IDC_FILE_TARGET, false);
        break;
      case IDC_FOLDER_BROWSE:
        Browse(IDC_FOLDER_TARGET, true);
        break;
    }
  }

  void Browse(int editId, bool foldersOnly) {
    std::u16string path = GetEditText(Dialog(), editId, kValueCapacity);
    if (BrowseForPath(Dialog(), path, foldersOnly)) SetEditText(Dialog(), editId, path);
  }

  std::u16string ValueOf(int32_t kind) const {
    switch (kind) {
      case kShortcutFile:
        return GetEditText(Dialog(), IDC_FILE_TARGET, kValueCapacity);
      case kShortcutDir:
        return GetEditText(Dialog(), IDC_FOLDER_TARGET, kValueCapacity);
      case kShortcutCmd: {
        const int32_t index = GetSpinnerIndex(Dialog(), IDC_COMMAND);
        const CList<PluginCommand>* commands = CommandTable();
        // Covers a missing table and an index outside it, such as 0 with an empty table; the empty
        // result makes Accept refuse the shortcut.
        if (!commands || index < 0 || index >= commands->Count()) return {};
        return commands->Get(index)->name;
      }
    }
    return {};
  }

  // A shortcut of no type keeps everything else it held; the other types store their panel.
  void Accept() {
    const int32_t kind = GetSpinnerIndex(Dialog(), IDC_SHORTCUT_TYPE);
    // A negative index, with nothing selected, also ends up here and is stored as kShortcutNone.
    if (kind != kShortcutFile && kind != kShortcutDir && kind != kShortcutCmd) {
      working_->kind = kShortcutNone;
      Close(kDialogAccepted);
      return;
    }
    const std::u16string value = ValueOf(kind);
    // Checked before the working copy is written, so a refusal leaves it unchanged and the dialog
    // open for another try.
    if (value.empty()) {
      Message(IDS_INVALID_DATA, kMessageInfo);
      return;
    }
    working_->kind = kind;
    working_->target = value;
    working_->confirm = IsTicked(Dialog(), IDC_SHORTCUT_CONFIRM);
    // Fields of the other types are left as they were: a file shortcut turned into a folder keeps
    // its old args, though its target is replaced.
    if (kind == kShortcutFile) GetEditTextInto(Dialog(), IDC_FILE_ARGS, working_->args);
    if (kind == kShortcutDir) {
      GetEditTextInto(Dialog(), IDC_FOLDER_MASK, working_->mask);
      working_->incsub = IsTicked(Dialog(), IDC_FOLDER_INCSUB);
    }
    Close(kDialogAccepted);
  }

  std::unique_ptr<CShortcutInfo> working_;
  bool isNew_;
  Window* commandUpDown_ = nullptr;
};

}  // namespace

bool EditShortcut(Window* owner, CShortcutInfo& shortcut, bool isNew) {
  ShortcutEditor editor(shortcut, isNew);
  if (!editor.Show(owner)) return false;
  shortcut.CopyFrom(editor.Working());
  return true;
}

}  // namespace ts
