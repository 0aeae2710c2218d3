/*
 * Helpers for list views that hold only a row count and ask their dialog for the text of each
 * cell. InstallListKeyFilter diverts the dialog's keys, InsertReportColumns sets the columns, and
 * RefreshReportList sets the count and makes the list ask again. AnswerCellText then fills the
 * buffer of each text request. The procedure replaced by the filter is kept in one variable shared
 * by the lists.
 */
#include "settings/report_list.h"

#include <algorithm>

#include "model/home_data.h"
#include "platform/menu_resources.h"
#include "platform/system.h"
#include "platform/text.h"
#include "settings/resource.h"
#include "ui/resource_text.h"

namespace ts {

namespace {

namespace windows = platform::windows;
using windows::Window;

// Every report list shares its class's procedure, so one slot holds the one they had.
windows::WindowProc previousListProc = nullptr;

bool IsDialogKey(uintptr_t key) {
  switch (key) {
    case windows::VK_TSTAR:
    case windows::VK_TPOUND:
    case windows::VK_TBACK:
    case windows::VK_BACK:
    case windows::VK_RETURN:
    case windows::VK_LEFT:
    case windows::VK_RIGHT:
      return true;
  }
  return key >= '0' && key <= '9';
}

int32_t ColumnWidth(const ReportColumn& column) {
  const CHomeData* home = HomeData();
  // The 240 and 320 widths apply only when the home data is present and says QVGA; in that case a
  // screen width other than 320 takes width240.
  if (!home || !home->isQvga) return column.widthOther;
  const int width = platform::system::GetMetric(platform::system::Metric::ScreenWidth);
  return width == 320 ? column.width320 : column.width240;
}

}  // namespace

intptr_t ListKeyFilter(Window* list, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // Without this answer the dialog's own keyboard handling could take Enter and the arrow keys
  // before the filter sees them.
  if (message == windows::WM_GETDLGCODE) return windows::DLGC_WANTALLKEYS;
  const bool isKey = message == windows::WM_KEYDOWN || message == windows::WM_KEYUP;
  if (isKey && IsDialogKey(wParam)) {
    // The dialog's result is returned and the list never sees the key. Page Up and Page Down are
    // not dialog keys, so a dialog can send those to the list in answer to Left and Right without
    // getting them back.
    return windows::SendMessage(windows::GetParent(list), message, wParam, lParam);
  }
  return windows::CallWindowProc(previousListProc, list, message, wParam, lParam);
}

// Call this once per list: a second call would store ListKeyFilter as the previous procedure, and
// it would then call itself without end.
void InstallListKeyFilter(Window* list) {
  previousListProc = windows::SetWindowProc(list, ListKeyFilter);
}

void FitListToDialog(Window* dialog, Window* list) {
  const platform::graphics::Rect client = windows::GetClientRect(dialog);
  windows::MoveWindow(list, 0, 0, client.Width(), client.Height(), false);
}

void InsertReportColumns(platform::modules::Module* instance, Window* list,
                         std::span<const ReportColumn> columns) {
  for (size_t i = 0; i < columns.size(); ++i) {
    const std::u16string header = LoadResourceText(instance, columns[i].headerId, kHeaderCapacity);
    windows::ListColumn column;
    column.mask = windows::LVCF_FMT | windows::LVCF_WIDTH | windows::LVCF_TEXT;
    column.format = windows::LVCFMT_LEFT;
    column.width = ColumnWidth(columns[i]);
    column.text = header.c_str();
    windows::SendMessage(list, windows::LVM_INSERTCOLUMN, i, reinterpret_cast<intptr_t>(&column));
  }
}

void RefreshReportList(Window* list, int32_t count) {
  // The count comes first, since a row must exist before it can take the focus. The repaint at the
  // end makes the list ask for its texts again even when the count is unchanged.
  windows::SendMessage(list, windows::LVM_SETITEMCOUNT, static_cast<uintptr_t>(count), 0);
  if (count > 0 && GetFocusedRow(list) < 0) SelectRow(list, 0);
  windows::InvalidateWindow(list);
}

int32_t GetFocusedRow(Window* list) {
  // Starting from -1 makes the search include row 0.
  return static_cast<int32_t>(windows::SendMessage(
      list, windows::LVM_GETNEXTITEM, static_cast<uintptr_t>(-1), windows::LVNI_FOCUSED));
}

void SelectRow(Window* list, int32_t row) {
  if (row < 0) return;
  windows::ListItem item;
  item.stateMask = windows::LVIS_FOCUSED | windows::LVIS_SELECTED;
  item.state = item.stateMask;
  windows::SendMessage(list, windows::LVM_SETITEMSTATE, static_cast<uintptr_t>(row),
                       reinterpret_cast<intptr_t>(&item));
  windows::SendMessage(list, windows::LVM_ENSUREVISIBLE, static_cast<uintptr_t>(row), 0);
}

void RedrawRow(Window* list, int32_t row) {
  windows::SendMessage(list, windows::LVM_UPDATE, static_cast<uintptr_t>(row), 0);
}

void GreyRowCommands(windows::Menu* menu, int32_t focusedRow, int32_t rowCount) {
  // With three rows and row 0 focused, only Move Up is greyed; with a single row both moves are,
  // and with focus -1 all four commands are.
  const bool focused = focusedRow >= 0 && focusedRow < rowCount;
  const auto enable = [menu](uint32_t id, bool enabled) {
    windows::EnableMenuItem(
        menu, id, windows::MF_BYCOMMAND | (enabled ? windows::MF_ENABLED : windows::MF_GRAYED));
  };
  enable(IDM_EDIT, focused);
  enable(IDM_DELETE, focused);
  enable(IDM_MOVE_UP, focused && focusedRow >= 1);
  enable(IDM_MOVE_DOWN, focused && focusedRow < rowCount - 1);
}

std::u16string RowNumberText(int32_t row) {
  return platform::text::FromUtf8(std::to_string(row + 1));
}

void AnswerCellText(windows::ListDisplayInfo& info, std::u16string_view text) {
  if (!info.item.text || info.item.textMax <= 0) return;
  // One place is kept for the terminator: a buffer of 10 takes at most 9 characters of the text.
  const size_t length = std::min(text.size(), static_cast<size_t>(info.item.textMax - 1));
  std::copy_n(text.begin(), length, info.item.text);
  info.item.text[length] = u'\0';
}

}  // namespace ts
