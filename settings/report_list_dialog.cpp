/*
 * Routes the messages of a row-list dialog to the functions its derived class supplies. A derived
 * Initialise is expected to call SetUpList, after which the list asks for cell texts through
 * OnNotify and its filtered keys arrive in OnKey. Count is the one source for the number of rows,
 * so it must already be right when SetUpList runs.
 */
#include "settings/report_list_dialog.h"

#include "ui/dialog_setup.h"

namespace ts {

namespace windows = platform::windows;

intptr_t ReportListDialog::OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case windows::WM_INITDIALOG:
      Initialise();
      return 1;
    case windows::WM_COMMAND:
      OnCommand(CommandId(wParam));
      return 1;
    case windows::WM_NOTIFY:
      return OnNotify(*reinterpret_cast<windows::NotifyHeader*>(lParam));
    case windows::WM_KEYDOWN:
      return OnKey(wParam);
    case windows::WM_INITMENUPOPUP:
      GreyRowCommands(reinterpret_cast<windows::Menu*>(wParam), GetFocusedRow(List()), Count());
      return 1;
  }
  return 0;
}

windows::Window* ReportListDialog::List() const { return windows::GetDlgItem(Dialog(), listId_); }

void ReportListDialog::SetUpList(uint32_t barId, uint32_t titleId,
                                 std::span<const ReportColumn> columns) {
  SetupDialog(Instance(), Dialog(), barId, kSetupList);
  SetTitle(titleId);
  windows::Window* list = List();
  FitListToDialog(Dialog(), list);
  InsertReportColumns(Instance(), list, columns);
  windows::SendMessage(list, windows::LVM_SETEXTENDEDLISTVIEWSTYLE, 0, kReportListStyle);
  InstallListKeyFilter(list);
  // This comes last because it focuses the first row, which needs the finished list.
  RefreshReportList(list, Count());
}

intptr_t ReportListDialog::OnNotify(windows::NotifyHeader& header) {
  if (header.code != windows::LVN_GETDISPINFO) return 0;
  auto& info = reinterpret_cast<windows::ListDisplayInfo&>(header);
  // A request for a row that no longer exists counts as handled, but its buffer is left untouched.
  if (IsRow(info.item.item)) AnswerCellText(info, CellText(info.item));
  return 1;
}

intptr_t ReportListDialog::OnKey(uintptr_t key) {
  // The row is -1 when none is focused and is passed on unchecked, so EditRow and MoveRow must
  // test it themselves.
  const int32_t row = GetFocusedRow(List());
  switch (key) {
    case windows::VK_RETURN:
      EditRow(row);
      return 1;
    case windows::VK_LEFT:
      MoveRow(row, -1);
      return 1;
    case windows::VK_RIGHT:
      MoveRow(row, 1);
      return 1;
  }
  return 0;
}

}  // namespace ts
