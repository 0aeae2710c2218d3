// The report list view with rows its parent supplies: a row count, columns, one focused and
// selected row moved with up, down, page up and page down, and rows asked for as they are shown.
#include "controls/control_listview.h"

#include <algorithm>

namespace platform::windows {

namespace {

// Given together, the flags must both hold; with neither, every row matches, so NextItem just
// yields the following row.
bool Matches(const ListViewState& list, int row, intptr_t flags) {
  if ((flags & LVNI_FOCUSED) && row != list.focused) return false;
  if ((flags & LVNI_SELECTED) && row != list.selected) return false;
  return true;
}

// The search starts after start, so -1 begins at row 0. With five rows and row 3 selected,
// LVNI_SELECTED gives 3 from start -1 and -1 from start 3.
intptr_t NextItem(const ListViewState& list, intptr_t start, intptr_t flags) {
  for (intptr_t row = std::max<intptr_t>(start + 1, 0); row < list.count; ++row) {
    if (Matches(list, static_cast<int>(row), flags)) return row;
  }
  return -1;
}

uint32_t StateOfRow(const ListViewState& list, int row) {
  return (row == list.focused ? LVIS_FOCUSED : 0) | (row == list.selected ? LVIS_SELECTED : 0);
}

void NotifyChange(WindowObject* control, int row, uint32_t oldState, uint32_t newState) {
  // Row -1 stands for nobody, so there is no row to report.
  if (row < 0 || oldState == newState) return;
  // The record lives on this stack frame: the pointer the parent receives is good only until
  // SendMessage returns.
  ListViewChange change;
  change.header = {control->handle, static_cast<uintptr_t>(control->id), LVN_ITEMCHANGED};
  change.item = row;
  change.oldState = oldState;
  change.newState = newState;
  SendMessage(HandleOf(control->parent), WM_NOTIFY, change.header.id,
              reinterpret_cast<intptr_t>(&change));
}

// Moves the focus and the selection (one row at most holds each) and tells the parent of every
// row whose state changed.
void ChangeRows(WindowObject* control, ListViewState& list, int focused, int selected) {
  if (focused == list.focused && selected == list.selected) return;
  std::vector<int> rows;
  // Up to four rows can be involved, and each is kept once so that it gets a single notification
  // with both bits. Moving everything from row 2 to row 3 leaves {2, 3}: row 2 drops both states
  // and row 3 gains both.
  for (const int row : {list.focused, list.selected, focused, selected}) {
    if (row >= 0 && std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
  }
  // The old states must be taken before the two fields change, because StateOfRow reads those
  // fields.
  std::vector<uint32_t> before;
  for (const int row : rows) before.push_back(StateOfRow(list, row));
  list.focused = focused;
  list.selected = selected;
  // The handle is copied because control cannot be read for it once the parent has destroyed the
  // window.
  Window* handle = control->handle;
  InvalidateWindow(handle);
  // The parent may destroy the list while it hears of a change.
  for (size_t i = 0; i < rows.size() && Lookup(handle) == control; ++i) {
    NotifyChange(control, rows[i], before[i], StateOfRow(list, rows[i]));
  }
}

// The new holder of one state: the row when it gains the state; nobody when the holder (or, for
// row -1, every row) loses it.
int NewHolder(int holder, int row, bool gains) {
  if (gains) return row;
  // With holder 4, clearing row 2 keeps 4, while clearing row 4 or row -1 gives -1.
  return row < 0 || holder == row ? -1 : holder;
}

intptr_t SetItemState(WindowObject* control, ListViewState& list, intptr_t row,
                      const ListItem* item) {
  // Row -1 addresses all rows, so it passes this check; anything lower, or past the last row,
  // changes nothing and returns 0.
  if (!item || row >= list.count || row < -1) return 0;
  const int target = static_cast<int>(row);
  int focused = list.focused;
  int selected = list.selected;
  if (item->stateMask & LVIS_FOCUSED) {
    // Row -1 can only take a state away: gains is false for it even when the bit is set in state.
    focused = NewHolder(focused, target, target >= 0 && (item->state & LVIS_FOCUSED));
  }
  if (item->stateMask & LVIS_SELECTED) {
    selected = NewHolder(selected, target, target >= 0 && (item->state & LVIS_SELECTED));
  }
  // Focus and selection are worked out first and applied in one call, so a row that changes both
  // is reported once. The list may be gone afterwards, so nothing here reads it again.
  ChangeRows(control, list, focused, selected);
  return 1;
}

void EnsureVisible(WindowObject* control, ListViewState& list, int row, bool partlyEnough) {
  if (row < 0 || row >= list.count) return;
  const int rows = RowsPerPage(control, list);
  // With top 0 and ten rows to a page this is 9, or 10 when a partly shown row will do. Row 12
  // then scrolls to top 3, which makes it the last whole row.
  const int lastShown = list.top + rows - (partlyEnough ? 0 : 1);
  if (row < list.top) list.top = row;
  if (row > lastShown) list.top = row - rows + 1;
  // Keeps the last page full. A list shorter than a page has a negative difference, and the inner
  // max turns that into top 0.
  list.top = std::clamp(list.top, 0, std::max(0, list.count - rows));
  InvalidateWindow(control->handle);
}

void SetCount(WindowObject* control, ListViewState& list, int count) {
  list.count = std::max(0, count);
  // A focus or selection beyond the new end is dropped without telling the parent; one that still
  // fits stays where it is.
  if (list.focused >= list.count) list.focused = -1;
  if (list.selected >= list.count) list.selected = -1;
  list.top = std::clamp(list.top, 0, std::max(0, list.count - RowsPerPage(control, list)));
  InvalidateWindow(control->handle);
}

// The user moves the focused and selected row.
void MoveTo(WindowObject* control, ListViewState& list, int row) {
  // With no rows the upper bound below would be -1, under the lower bound, which std::clamp does
  // not allow.
  if (list.count == 0) return;
  // Callers may overshoot either end and rely on this to stop at the first or last row.
  row = std::clamp(row, 0, list.count - 1);
  Window* handle = control->handle;
  ChangeRows(control, list, row, row);
  // ChangeRows notifies the parent, so list may be touched again only if the handle still leads to
  // this control.
  if (Lookup(handle) == control) EnsureVisible(control, list, row, false);
}

void OnKey(WindowObject* control, ListViewState& list, uint16_t key) {
  const int page = RowsPerPage(control, list);
  // This is -1 when no row has the focus. Down then lands on row 0 by itself, while up and page
  // down treat that case separately.
  const int from = list.focused;
  switch (key) {
    case VK_UP:
      MoveTo(control, list, from < 0 ? 0 : from - 1);
      break;
    case VK_DOWN:
      MoveTo(control, list, from + 1);
      break;
    case VK_PRIOR:
      MoveTo(control, list, from - page);
      break;
    case VK_NEXT:
      // With ten rows to a page, no focus goes to row 9, the last of the first page, and focus 3
      // goes to 13.
      MoveTo(control, list, from < 0 ? page - 1 : from + page);
      break;
    case VK_HOME:
      MoveTo(control, list, 0);
      break;
    case VK_END:
      MoveTo(control, list, list.count - 1);
      break;
  }
}

// The into argument is the starting point: defaults for a new column, the present column for a
// changed one. Fields the mask leaves out keep its values.
ListViewColumn ColumnOf(const ListColumn& column, ListViewColumn into) {
  if (column.mask & LVCF_FMT) into.format = column.format;
  if (column.mask & LVCF_WIDTH) into.width = column.width;
  if ((column.mask & LVCF_TEXT) && column.text) into.text = column.text;
  if (column.mask & LVCF_IMAGE) into.image = column.image;
  return into;
}

intptr_t InsertColumn(WindowObject* control, ListViewState& list, uintptr_t at, intptr_t lParam) {
  const auto* column = reinterpret_cast<const ListColumn*>(lParam);
  if (!column) return -1;
  // A position past the end appends, and so does -1, which is huge as an unsigned value. The
  // caller gets back the position really used.
  const size_t position = std::min<size_t>(at, list.columns.size());
  list.columns.insert(list.columns.begin() + static_cast<ptrdiff_t>(position),
                      ColumnOf(*column, {}));
  InvalidateWindow(control->handle);
  return static_cast<intptr_t>(position);
}

intptr_t SetColumn(WindowObject* control, ListViewState& list, uintptr_t at, intptr_t lParam) {
  const auto* column = reinterpret_cast<const ListColumn*>(lParam);
  if (!column || at >= list.columns.size()) return 0;
  list.columns[at] = ColumnOf(*column, list.columns[at]);
  InvalidateWindow(control->handle);
  return 1;
}

intptr_t SetExtendedStyle(WindowObject* control, ListViewState& list, uintptr_t mask,
                          intptr_t style) {
  // A mask of 0 means every bit. Otherwise bits outside the mask survive: style 0x21 with mask
  // 0x20 and new style 0 becomes 0x01.
  const uint32_t bits = mask ? static_cast<uint32_t>(mask) : 0xFFFFFFFF;
  const uint32_t previous = list.exStyle;
  list.exStyle = (list.exStyle & ~bits) | (static_cast<uint32_t>(style) & bits);
  InvalidateWindow(control->handle);
  return previous;
}

intptr_t Redraw(WindowObject* control) {
  InvalidateWindow(control->handle);
  return 1;
}

}  // namespace

std::unique_ptr<WindowExtra> MakeListViewState() { return std::make_unique<ListViewState>(); }

intptr_t ListViewProc(Window* handle, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  WindowObject* control = Lookup(handle);
  ListViewState* list = StateOf<ListViewState>(control);
  // Past this point the control has its list state, so the cases use both without checking.
  if (!list) return DefWindowProc(handle, message, wParam, lParam);
  // Read as signed so that the row -1 of LVM_GETNEXTITEM and LVM_SETITEMSTATE arrives as -1.
  const auto row = static_cast<intptr_t>(wParam);
  switch (message) {
    case WM_GETDLGCODE:
      // Asks a dialog to leave the arrow keys to the list instead of moving between controls with
      // them.
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      OnKey(control, *list, static_cast<uint16_t>(wParam));
      return 0;
    case LVM_SETITEMCOUNT:
      SetCount(control, *list, static_cast<int>(row));
      return 1;
    case LVM_GETITEMCOUNT:
      return list->count;
    case LVM_GETNEXTITEM:
      return NextItem(*list, row, lParam);
    case LVM_SETITEMSTATE:
      return SetItemState(control, *list, row, reinterpret_cast<const ListItem*>(lParam));
    case LVM_GETITEMSTATE:
      // lParam is the mask of the states asked for; a row out of range has none.
      return row >= 0 && row < list->count ? StateOfRow(*list, static_cast<int>(row)) & lParam : 0;
    case LVM_ENSUREVISIBLE:
      EnsureVisible(control, *list, static_cast<int>(row), lParam);
      return 1;
    case LVM_UPDATE:
    case LVM_REDRAWITEMS:
      return Redraw(control);
    case LVM_INSERTCOLUMN:
      return InsertColumn(control, *list, wParam, lParam);
    case LVM_SETCOLUMN:
      return SetColumn(control, *list, wParam, lParam);
    case LVM_SETCOLUMNWIDTH:
      if (wParam >= list->columns.size()) return 0;
      list->columns[wParam].width = static_cast<int>(lParam);
      return Redraw(control);
    case LVM_GETCOLUMNWIDTH:
      return wParam < list->columns.size() ? list->columns[wParam].width : 0;
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
      return SetExtendedStyle(control, *list, wParam, lParam);
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return list->exStyle;
    case LVM_SETIMAGELIST:
      if (wParam != LVSIL_SMALL) return 0;
      Redraw(control);
      // Only the pointer is kept, and the previous one goes back to the sender; neither image list
      // is deleted here.
      return reinterpret_cast<intptr_t>(
          std::exchange(list->smallImages, reinterpret_cast<const icons::ImageList*>(lParam)));
    case LVM_GETTOPINDEX:
      return list->top;
    case LVM_GETCOUNTPERPAGE:
      return RowsPerPage(control, *list);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return Redraw(control);
    case WM_PAINT:
      PaintListView(control, *list, PaintContext(wParam));
      return 0;
  }
  return DefWindowProc(handle, message, wParam, lParam);
}

}  // namespace platform::windows
