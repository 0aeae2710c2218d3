// How a report list shows itself: a header of column titles, then the rows from the first one
// shown, each cell asked of the parent as it is drawn, the selected row in the highlight colour.
#include <algorithm>

#include "controls/control_listview.h"
#include "controls/control_marks.h"
#include "windows/window_chrome.h"

namespace platform::windows {

namespace {

// Counts the terminator, so a cell written into the buffer holds at most 259 characters.
constexpr int kTextBuffer = 260;
constexpr int kCellPadding = 2;
constexpr uint32_t kCellFlags = graphics::DT_SINGLELINE | graphics::DT_VCENTER |
                                graphics::DT_NOPREFIX | graphics::DT_END_ELLIPSIS;

// A list without columns still shows its rows, in one column as wide as the list.
std::vector<ListViewColumn> ShownColumns(WindowObject* list, const ListViewState& state) {
  if (!state.columns.empty()) return state.columns;
  return {ListViewColumn{u"", list->rect.Width()}};
}

int IconSize(const ListViewState& state) {
  // Zero without an image list, which leaves the row height to the font alone.
  return state.smallImages ? state.smallImages->IconSize() : 0;
}

// The image (where there is one) and the text of a cell.
void DrawCell(graphics::DeviceContext& dc, const ListViewState& state, const ListCell& cell,
              const Rect& box, COLORREF colour, const graphics::Font& font) {
  Rect text{box.left + kCellPadding, box.top, box.right - kCellPadding, box.bottom};
  // Both are needed: an image list to draw from and an index, where -1 means the cell has no
  // image.
  if (state.smallImages && cell.image >= 0) {
    const int size = IconSize(state);
    dc.DrawImageListImage(*state.smallImages, cell.image, text.left,
                          box.top + (box.Height() - size) / 2);
    // The text starts after the icon and a second padding: with a 16 pixel icon, 2 + 16 + 2 = 20
    // pixels from the cell's left edge.
    text.left += size + kCellPadding;
  }
  chrome::DrawLabel(dc, cell.text, text, colour, font, kCellFlags);
}

// The header is a row of grey buttons, each with a light top and left edge and a dark right and
// bottom edge, as the phone's own lists show their column titles.
void PaintHeader(WindowObject* list, const ListViewState& state, graphics::DeviceContext& dc,
                 const Rect& rect) {
  const int height = HeaderHeight(list, state);
  if (height == 0) return;
  dc.FillSolid({rect.left, rect.top, rect.right, rect.top + height}, chrome::kHeader);
  int x = rect.left;
  for (const ListViewColumn& column : ShownColumns(list, state)) {
    const Rect box{x, rect.top, std::min<int>(x + column.width, rect.right), rect.top + height};
    if (box.IsEmpty()) break;
    dc.FillSolid({box.left, box.top, box.right, box.top + 1}, chrome::kBody);
    dc.FillSolid({box.left, box.top, box.left + 1, box.bottom}, chrome::kBody);
    dc.FillSolid({box.right - 1, box.top, box.right, box.bottom}, chrome::kBorder);
    DrawCell(dc, state, {column.text, column.image}, box, chrome::kText, chrome::FontOf(list));
    x += column.width;
  }
  dc.FillSolid({rect.left, rect.top + height - 1, rect.right, rect.top + height}, chrome::kBorder);
}

void PaintRow(WindowObject* list, const ListViewState& state, graphics::DeviceContext& dc, int row,
              const Rect& line) {
  const bool selected = row == state.selected;
  const bool fullRow = (state.exStyle & LVS_EX_FULLROWSELECT) != 0;
  const COLORREF normal = list->enabled ? chrome::kText : chrome::kGreyText;
  // This is a copy, so a parent that changes the columns while answering RequestCell does not
  // disturb the loop.
  const std::vector<ListViewColumn> columns = ShownColumns(list, state);
  int x = line.left;
  for (size_t column = 0; column < columns.size(); ++column) {
    const Rect box{x, line.top, x + columns[column].width, line.bottom};
    // Without LVS_EX_FULLROWSELECT only the first column of the selected row is highlighted.
    const bool marked = selected && (fullRow || column == 0);
    if (marked) dc.FillSolid(box, chrome::Highlight());
    // Only the first column asks for an image.
    const ListCell cell = RequestCell(list, row, static_cast<int>(column), column == 0);
    DrawCell(dc, state, cell, box, marked ? chrome::kHighlightText : normal, chrome::FontOf(list));
    x += columns[column].width;
  }
  // A selected row is already highlighted, so the frame appears only when the focus is on some
  // other row.
  if (row == state.focused && !selected) chrome::DrawFrame(dc, line, chrome::Highlight());
}

void PaintScrollBar(graphics::DeviceContext& dc, const ListViewState& state, int rows,
                    const Rect& body) {
  marks::DrawScrollBar(dc, {body.right - ScrollBarWidth(), body.top, body.right, body.bottom},
                       state.top, rows, state.count);
}

}  // namespace

// The parent answers within SendMessage, either by writing into buffer or by pointing text at a
// string of its own. Both are copied into the cell before returning, and a null text leaves the
// cell empty.
ListCell RequestCell(WindowObject* list, int row, int column, bool withImage) {
  char16_t buffer[kTextBuffer] = {};
  ListDisplayInfo info;
  info.header = {list->handle, static_cast<uintptr_t>(list->id), LVN_GETDISPINFO};
  info.item.mask = LVIF_TEXT;
  if (withImage && StateOf<ListViewState>(list)->smallImages) info.item.mask |= LVIF_IMAGE;
  info.item.item = row;
  info.item.subItem = column;
  info.item.text = buffer;
  info.item.textMax = kTextBuffer;
  SendMessage(HandleOf(list->parent), WM_NOTIFY, info.header.id, reinterpret_cast<intptr_t>(&info));
  ListCell cell;
  // Only this function's own buffer is ended here; a string the parent supplies must bring its own
  // terminator.
  if (info.item.text == buffer) {
    buffer[kTextBuffer - 1] = u'\0';  // a parent that filled the whole buffer still ends it
  }
  if (info.item.text) cell.text = info.item.text;
  if (info.item.mask & LVIF_IMAGE) cell.image = info.item.image;
  return cell;
}

int RowHeight(WindowObject* list, const ListViewState& state) {
  // A line height of 14 and icons of 16 give rows of 18, and so a header of 20.
  return std::max(chrome::LineHeight(chrome::FontOf(list)), IconSize(state)) + 2;
}

int HeaderHeight(WindowObject* list, const ListViewState& state) {
  if (list->style & LVS_NOCOLUMNHEADER) return 0;
  return RowHeight(list, state) + 2;
}

int RowsPerPage(WindowObject* list, const ListViewState& state) {
  const int body = list->rect.Height() - HeaderHeight(list, state);
  // A list 200 high with a header of 20 and rows of 18 shows 10. The minimum of one keeps paging
  // moving even when the body is smaller than a row.
  return std::max(1, body / RowHeight(list, state));
}

void PaintListView(WindowObject* list, const ListViewState& state, graphics::DeviceContext& dc) {
  const Rect rect = GetWindowRect(list->handle);
  dc.FillSolid(rect, chrome::kBody);
  PaintHeader(list, state, dc, rect);
  const Rect body{rect.left, rect.top + HeaderHeight(list, state), rect.right, rect.bottom};
  const int height = RowHeight(list, state);
  int y = body.top;
  for (int row = state.top; row < state.count && y < body.bottom; ++row, y += height) {
    PaintRow(list, state, dc, row, {body.left, y, body.right, y + height});
  }
  PaintScrollBar(dc, state, RowsPerPage(list, state), body);
}

std::vector<std::vector<std::u16string>> ListViewRows(Window* handle) {
  std::vector<std::vector<std::u16string>> rows;
  // Looked up for every cell: the parent answers each request and may destroy the list.
  for (int row = 0;; ++row) {
    const ListViewState* state = StateOf<ListViewState>(Lookup(handle));
    // The count is read afresh for each row, so a list that shrinks meanwhile ends the loop early.
    if (!state || row >= state->count) break;
    // As in painting, a list without columns still gives one cell per row.
    const size_t columns = std::max<size_t>(1, state->columns.size());
    std::vector<std::u16string>& cells = rows.emplace_back();
    for (size_t column = 0; column < columns; ++column) {
      WindowObject* list = Lookup(handle);
      // Returns what was gathered so far; the last row may lack cells.
      if (!list) return rows;
      cells.push_back(RequestCell(list, row, static_cast<int>(column), false).text);
    }
  }
  return rows;
}

}  // namespace platform::windows
