/*
 * Edits the shortcuts of one group on a private copy, which replaces the caller's group when the
 * list is accepted. The commands change working_->shortcuts and then bring the list control up to
 * date, with CellText supplying the texts. Row numbers are positions in working_->shortcuts, so
 * adding or deleting is followed by RefreshReportList with the new count before a row is selected.
 */
#include "settings/shortcut_list.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/entry_names.h"
#include "model/owned_list.h"
#include "settings/report_list.h"
#include "settings/report_list_dialog.h"
#include "settings/resource.h"
#include "settings/shortcut_editor.h"
#include "ui/resource_message.h"
#include "ui/resource_text.h"
#include "ui/settings_dialog.h"

namespace ts {

namespace {

namespace windows = platform::windows;
using windows::Window;

// The order here fixes the subItem numbers that CellText answers: 0 for the number, 1 for the
// type, 2 for the value.
constexpr ReportColumn kShortcutColumns[] = {
    {IDS_SHORTCUT_COLUMN_NUMBER, 25, 30, 18},
    {IDS_SHORTCUT_COLUMN_TYPE, 84, 115, 60},
    {IDS_SHORTCUT_COLUMN_VALUE, 123, 164, 88},
};

class ShortcutList : public ReportListDialog {
 public:
  explicit ShortcutList(const CTab& group)
      : ReportListDialog(IDC_SHORTCUT_LIST), working_(std::make_unique<CTab>(*group.set)) {
    working_->CopyFrom(group);
  }

  bool Show(Window* owner) { return Run(IDD_SHORTCUT_LIST, owner) == kDialogAccepted; }
  const CTab& Working() const { return *working_; }

 private:
  int32_t Count() const override { return working_->shortcuts.Count(); }

  void Initialise() override {
    SetUpList(IDR_SHORTCUT_LIST_BAR, IDS_TITLE_SHORTCUTS, kShortcutColumns);
  }

  std::u16string CellText(const windows::ListItem& item) const override {
    CShortcutInfo& record = *working_->shortcuts.Get(item.item);
    // At least 1, because a negative textMax cast to size_t would become a huge capacity.
    const size_t capacity = static_cast<size_t>(std::max(item.textMax, 1));
    switch (item.subItem) {
      case 0:
        return RowNumberText(item.item);
      case 1:
        // The type names follow IDS_KIND_NONE in kind order, so a new kind needs its string at the
        // matching offset.
        return LoadResourceText(Instance(), IDS_KIND_NONE + record.kind, capacity);
      case 2: {
        std::u16string name;
        GetShortcutDisplayName(record, name, capacity);
        return name;
      }
    }
    return {};
  }

  void OnCommand(int id) override {
    const int32_t row = GetFocusedRow(List());
    switch (id) {
      case IDM_OK:
        Close(kDialogAccepted);
        break;
      case IDM_CANCEL:
        Close(kDialogCancelled);
        break;
      case IDM_NEW:
        AddShortcut();
        break;
      case IDM_EDIT:
        EditRow(row);
        break;
      case IDM_DELETE:
        DeleteShortcut(row);
        break;
      case IDM_MOVE_UP:
        MoveRow(row, -1);
        break;
      case IDM_MOVE_DOWN:
        MoveRow(row, 1);
        break;
    }
  }

  void AddShortcut() {
    auto record = std::make_unique<CShortcutInfo>(*working_);
    if (!EditShortcut(Dialog(), *record, true)) return;
    AdoptItem(working_->shortcuts, std::move(record));
    RefreshReportList(List(), Count());
    SelectRow(List(), Count() - 1);
  }

  void EditRow(int32_t row) override {
    if (IsRow(row) && EditShortcut(Dialog(), *working_->shortcuts.Get(row), false)) {
      RedrawRow(List(), row);
    }
  }

  // The row that took the deleted one's place keeps the focus; after the last row, the new last.
  void DeleteShortcut(int32_t row) {
    if (!IsRow(row)) return;
    if (Message(IDS_CONFIRM_DELETE_SHORTCUT, kMessageQuestion) != windows::IDYES) return;
    TakeItem(working_->shortcuts, row);
    RefreshReportList(List(), Count());
    // With 4 rows, deleting row 1 selects min(1, 2) = 1 and deleting row 3 selects min(3, 2) = 2.
    // Deleting the sole row gives -1.
    SelectRow(List(), std::min(row, Count() - 1));
  }

  void MoveRow(int32_t row, int32_t step) override {
    const int32_t to = row + step;
    // Stops the first row going up and the last going down. row needs its own check, since -1 with
    // a step of 1 would give row 0.
    if (!IsRow(row) || !IsRow(to)) return;
    working_->shortcuts.Exchange(row, to);
    SelectRow(List(), to);
  }

  std::unique_ptr<CTab> working_;
};

}  // namespace

bool EditGroupShortcuts(Window* owner, CTab& group) {
  ShortcutList list(group);
  if (!list.Show(owner)) return false;
  group.CopyFrom(list.Working());
  return true;
}

}  // namespace ts
