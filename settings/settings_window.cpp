#include "settings/settings_window.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "engine/commands.h"
#include "engine/refresh.h"
#include "engine/set_groups.h"
#include "model/home_data.h"
#include "model/owned_list.h"
#include "settings/about_box.h"
#include "settings/default_settings.h"
#include "settings/group_editor.h"
#include "settings/report_list.h"
#include "settings/report_list_dialog.h"
#include "settings/resource.h"
#include "settings/settings_save.h"
#include "ui/resource_message.h"
#include "ui/resource_text.h"
#include "ui/settings_dialog.h"

namespace ts {

namespace {

namespace windows = platform::windows;
using windows::Window;

constexpr ReportColumn kGroupColumns[] = {
    {IDS_GROUP_COLUMN_NUMBER, 24, 30, 18},
    {IDS_GROUP_COLUMN_CAPTION, 76, 105, 56},
    {IDS_GROUP_COLUMN_TYPE, 72, 94, 52},
    {IDS_GROUP_COLUMN_SORT, 68, 90, 50},
};

// A list of more groups than this cannot be shown one group per line.
constexpr int32_t kMostListedGroups = 9;

// The open settings window; one at a time for every plugin object of the module.
Window* openSettingsWindow = nullptr;

class SettingsWindow : public ReportListDialog {
 public:
  explicit SettingsWindow(const CTabSet& set)
      : ReportListDialog(IDC_GROUP_LIST), working_(std::make_unique<CTabSet>()) {
    working_->CopyFrom(set);
    RefreshGroupSet(*working_);
  }

  bool Show() { return Run(IDD_SETTINGS, nullptr) == kDialogAccepted; }
  // What an accepted window saved: the working copy with its "option" shortcut made sure of.
  const CTabSet& Saved() const { return *saved_; }

 private:
  int32_t Count() const override { return working_->groups.Count(); }

  void Initialise() override {
    openSettingsWindow = Dialog();
    SetUpList(IDR_SETTINGS_BAR, IDS_TITLE_SETTINGS, kGroupColumns);
  }

  std::u16string CellText(const windows::ListItem& item) const override {
    const CTab& group = *working_->groups.Get(item.item);
    const size_t capacity = static_cast<size_t>(std::max(item.textMax, 0));
    switch (item.subItem) {
      case 0:
        return RowNumberText(item.item);
      case 1:
        return group.caption;
      case 2:
        return LoadResourceText(Instance(), IDS_GROUP_SHORTCUT + group.kind, capacity);
      case 3:
        return LoadResourceText(Instance(), IDS_SORT_DEFAULT + group.sort, capacity);
    }
    return {};
  }

  void OnCommand(int id) override {
    const int32_t row = GetFocusedRow(List());
    switch (id) {
      case IDM_OK:
        Accept();
        break;
      case IDM_CANCEL:
        Close(kDialogCancelled);
        break;
      case IDM_NEW:
        NewGroup();
        break;
      case IDM_EDIT:
        EditRow(row);
        break;
      case IDM_DELETE:
        DeleteGroup(row);
        break;
      case IDM_MOVE_UP:
        MoveRow(row, -1);
        break;
      case IDM_MOVE_DOWN:
        MoveRow(row, 1);
        break;
      case IDM_DEFAULT_SETTINGS:
        ShowDefaultSettings(Dialog(), *working_);
        break;
      case IDM_RESET_ALL:
        if (Message(IDS_CONFIRM_RESET, kMessageQuestion) == windows::IDYES) ResetAll();
        break;
      case IDM_HELP:
        OpenHelpFile();
        break;
      case IDM_ABOUT:
        ShowAboutBox(Dialog());
        break;
    }
  }

  bool HasShortcutGroup() const {
    for (const CTab* group : working_->groups) {
      if (group->kind == kTabShortcut) return true;
    }
    return false;
  }

  void Accept() {
    if (!HasShortcutGroup()) {
      Message(IDS_NEED_SHORTCUT_GROUP, kMessageError);
    } else if (working_->settings.mode == kModeMultiline && Count() > kMostListedGroups) {
      Message(IDS_TOO_MANY_GROUPS, kMessageError);
    } else if (Save()) {
      Close(kDialogAccepted);
    }
  }

  // The file takes the accepted state before the band does: when it cannot, the person is told
  // why and the window stays open with every edit, while the band and the file keep the old. A
  // file written that the storage could not confirm holds the new state, which the next start
  // shows: the band takes it too, and the person is warned that it may not last.
  bool Save() {
    auto saved = std::make_unique<CTabSet>();
    saved->CopyFrom(*working_);
    EnsureOptionCommand(*saved);
    const SettingsSave save = SaveSettingsFile(*saved);
    if (save.message != 0) Message(save.message, save.written ? kMessageWarning : kMessageError);
    if (!save.written) return false;
    saved_ = std::move(saved);
    return true;
  }

  void NewGroup() {
    auto group = std::make_unique<CTab>(*working_);
    group->caption = NewGroupCaption();
    if (!EditGroup(Dialog(), *group, true)) return;
    AdoptItem(working_->groups, std::move(group));
    RefreshReportList(List(), Count());
    SelectRow(List(), Count() - 1);
  }

  void EditRow(int32_t row) override {
    if (IsRow(row) && EditGroup(Dialog(), *working_->groups.Get(row), false)) {
      RedrawRow(List(), row);
    }
  }

  void DeleteGroup(int32_t row) {
    if (!IsRow(row)) return;
    if (Message(IDS_CONFIRM_DELETE_GROUP, kMessageQuestion) != windows::IDYES) return;
    DeleteGroupAt(*working_, row);
    RefreshReportList(List(), Count());
  }

  void MoveRow(int32_t row, int32_t step) override {
    const int32_t to = row + step;
    if (!IsRow(row) || !IsRow(to)) return;
    working_->groups.Exchange(row, to);
    SelectRow(List(), to);
  }

  // Starts the working copy again from the default configuration. The set's own file stays as it
  // is: the window can still be cancelled, and only an accepted window replaces the file.
  void ResetAll() {
    const CHomeData* home = HomeData();
    const std::optional<std::u16string> path =
        home ? home->GetConfigPath(kDefaultConfigName, false) : std::nullopt;
    if (path) {
      working_->LoadFile(*path, home->placeholders);
    } else {
      working_->Clear();
    }
    RefreshReportList(List(), Count());
  }

  std::unique_ptr<CTabSet> working_;
  std::unique_ptr<CTabSet> saved_;
};

}  // namespace

bool ShowSettingsWindow(CTabSet& set) {
  if (openSettingsWindow) {
    windows::SetForegroundWindow(openSettingsWindow);
    return false;
  }
  SettingsWindow window(set);
  const bool accepted = window.Show();
  openSettingsWindow = nullptr;
  if (!accepted) return false;
  set.CopyFrom(window.Saved());
  RefreshGroupSet(set);
  return true;
}

}  // namespace ts
