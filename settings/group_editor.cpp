/*
 * Edits a group through a private working copy and hands the result back only on acceptance.
 * EditGroup builds the dialog, Initialise fills the controls from the copy, and Accept reads them
 * back into it before closing. While the dialog is open, the type spinner, not the copy's stored
 * kind, decides whether ordering and shortcuts are available.
 */
#include "settings/group_editor.h"

#include <memory>

#include "platform/menu_resources.h"
#include "settings/editor_dialog.h"
#include "settings/resource.h"
#include "settings/shortcut_list.h"
#include "ui/control_routines.h"
#include "ui/dialog_setup.h"
#include "ui/resource_message.h"
#include "ui/settings_dialog.h"
#include "ui/spinner.h"

namespace ts {

namespace {

namespace windows = platform::windows;

constexpr size_t kCaptionCapacity = 260;
constexpr int32_t kMostVisibleIcons = 8;

class GroupEditor : public EditorDialog {
 public:
  // The copy is built on the same set as the group and then takes over its contents, so cancelling
  // needs no undo.
  GroupEditor(const CTab& group, bool isNew)
      : working_(std::make_unique<CTab>(*group.set)), isNew_(isNew) {
    working_->CopyFrom(group);
  }

  bool Show(windows::Window* owner) { return Run(IDD_GROUP_EDITOR, owner) == kDialogAccepted; }
  const CTab& Working() const { return *working_; }

 private:
  // Ordering and shortcuts follow the type the spinner shows, not the stored one.
  bool ShowsShortcutGroup() const {
    return GetSpinnerIndex(Dialog(), IDC_GROUP_KIND) == kTabShortcut;
  }

  intptr_t OnMenuPopup(windows::Menu* menu) override {
    windows::EnableMenuItem(menu, IDM_SHORTCUTS,
                            ShowsShortcutGroup() ? windows::MF_ENABLED : windows::MF_GRAYED);
    return 1;
  }

  void Initialise() override {
    SetupDialog(Instance(), Dialog(), IDR_GROUP_EDITOR_BAR, kSetupEditor);
    SetTitle(isNew_ ? IDS_TITLE_NEW_GROUP : IDS_TITLE_EDIT_GROUP);
    SetEditText(Dialog(), IDC_GROUP_CAPTION, working_->caption);
    // The user can type at most 259 characters, one fewer than the capacity Accept reads with.
    LimitEditText(Dialog(), IDC_GROUP_CAPTION, kCaptionCapacity - 1);
    CreateSpinner(Instance(), Dialog(), IDC_GROUP_KIND, IDS_GROUP_SHORTCUT, IDS_GROUP_MRU,
                  working_->kind);
    CreateSpinner(Instance(), Dialog(), IDC_GROUP_SORT, IDS_SORT_DEFAULT, IDS_SORT_FREQUENCY,
                  working_->sort);
    CreateSpinner(Instance(), Dialog(), IDC_GROUP_APPNAME, IDS_APPNAME_DEFAULT, IDS_APPNAME_BOTTOM,
                  working_->appname);
    CreateSpinner(Instance(), Dialog(), IDC_GROUP_SHOWICONS, IDS_ICONS_DEFAULT, IDS_ICONS_DEFAULT,
                  1, kMostVisibleIcons, working_->showicons);
    // The stored type serves here because the spinner has just been set from it; later changes are
    // handled in OnCommand.
    EnableControl(Dialog(), IDC_GROUP_SORT, working_->kind == kTabShortcut);
  }

  void OnCommand(int id) override {
    switch (id) {
      case IDM_OK:
        Accept();
        break;
      case IDM_CANCEL:
        Close(kDialogCancelled);
        break;
      case IDC_GROUP_KIND:
        EnableControl(Dialog(), IDC_GROUP_SORT, ShowsShortcutGroup());
        break;
      case IDM_SHORTCUTS:
        // The type is tested again because the menu item is greyed only when the menu pops up. The
        // shortcuts are edited in the working copy, so they too reach the group only if this
        // editor is accepted.
        if (ShowsShortcutGroup()) EditGroupShortcuts(Dialog(), *working_);
        break;
    }
  }

  void Accept() {
    const std::u16string caption = GetEditText(Dialog(), IDC_GROUP_CAPTION, kCaptionCapacity);
    // An empty caption keeps the editor open, and nothing has been written to the working copy
    // yet.
    if (caption.empty()) {
      Message(IDS_INVALID_DATA, kMessageInfo);
      return;
    }
    working_->caption = caption;
    working_->kind = GetSpinnerIndex(Dialog(), IDC_GROUP_KIND);
    // The ordering is stored even while its control is disabled, so it survives for a group of
    // another type.
    working_->sort = GetSpinnerIndex(Dialog(), IDC_GROUP_SORT);
    working_->appname = GetSpinnerIndex(Dialog(), IDC_GROUP_APPNAME);
    working_->showicons = GetSpinnerIndex(Dialog(), IDC_GROUP_SHOWICONS);
    Close(kDialogAccepted);
  }

  std::unique_ptr<CTab> working_;
  bool isNew_;
};

}  // namespace

bool EditGroup(windows::Window* owner, CTab& group, bool isNew) {
  GroupEditor editor(group, isNew);
  if (!editor.Show(owner)) return false;
  group.CopyFrom(editor.Working());
  return true;
}

}  // namespace ts
