// The shape the row-list dialogs share: a report list filling the dialog, its cells asked for one
// at a time, keys and commands acting on the focused row, and the menu greying the row commands
// that have no row to act on.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "settings/report_list.h"
#include "ui/settings_dialog.h"

namespace ts {

class ReportListDialog : public SettingsDialog {
 protected:
  explicit ReportListDialog(int listId) : listId_(listId) {}

  intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) final;

  virtual void Initialise() = 0;
  virtual void OnCommand(int id) = 0;
  // Enter edits the focused row; Left and Right move it one place.
  virtual void EditRow(int32_t row) = 0;
  virtual void MoveRow(int32_t row, int32_t step) = 0;
  virtual int32_t Count() const = 0;
  // The text of one cell of an existing row.
  virtual std::u16string CellText(const platform::windows::ListItem& item) const = 0;

  platform::windows::Window* List() const;
  bool IsRow(int32_t row) const { return row >= 0 && row < Count(); }

  // Gives the dialog its bar and title, and the list its columns, look, keys and rows.
  void SetUpList(uint32_t barId, uint32_t titleId, std::span<const ReportColumn> columns);

 private:
  intptr_t OnNotify(platform::windows::NotifyHeader& header);
  intptr_t OnKey(uintptr_t key);

  int listId_;
};

}  // namespace ts
