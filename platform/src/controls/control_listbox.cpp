// List boxes. Bound to an up-down control a list box is a spinner: one line showing the selected
// entry between arrows, left and right stepping through the entries (wrapping when the up-down
// control wraps), up and down left to the dialog. A plain list box shows its entries in rows and
// moves its selection with up and down.
#include <algorithm>

#include "controls/control_marks.h"
#include "controls/control_procs.h"
#include "windows/window_chrome.h"

namespace platform::windows {

namespace {

// Holds the entries and the selection of a list and shows them in one of two forms. ListBoxProc
// changes the state from messages, and its keys pass through OnKey to Step; both Step and
// LB_SETCURSEL end in Select, which scrolls and repaints. Step alone notifies the parent, so a
// selection set by message is silent. The form is decided afresh from the up-down handle whenever
// it matters. The selection is -1 or a valid index into the entries, which painting relies on.
struct ListBoxState : WindowExtra {
  std::vector<std::u16string> entries;
  int selected = -1;
  int top = 0;  // the first row shown
  Window* upDown = nullptr;
};

// The handle is looked up each time instead of keeping a pointer to the control, so a bound handle
// that no longer leads to a window makes this a plain list again.
bool IsSpinner(const ListBoxState& list) { return Lookup(list.upDown) != nullptr; }

int RowHeight(WindowObject* control) { return chrome::LineHeight(chrome::FontOf(control)) + 2; }

void KeepSelectionInView(WindowObject* control, ListBoxState& list) {
  // The 2 pixels are the frame. PaintRows counts rows the same way and the two must agree: a
  // height of 82 with rows of 16 gives 5 rows, so selecting entry 7 from top 0 moves the top to 3
  // and shows 3 to 7. At least one row is assumed even in a very low box.
  const int rows = std::max(1, (control->rect.Height() - 2) / RowHeight(control));
  if (list.selected < 0) return;
  if (list.selected < list.top) list.top = list.selected;
  if (list.selected >= list.top + rows) list.top = list.selected - rows + 1;
}

void Select(WindowObject* control, ListBoxState& list, int index) {
  list.selected = index;
  KeepSelectionInView(control, list);
  InvalidateWindow(control->handle);
}

// A step from the user; the dialog hears of it when the selection changed.
void Step(WindowObject* control, ListBoxState& list, int step) {
  const int count = static_cast<int>(list.entries.size());
  // An empty list has no valid index, and the remainder and the clamp below both need at least one
  // entry.
  if (count == 0) return;
  // With nothing selected, a step forward starts at the first entry and a step back at the last.
  int next = list.selected < 0 ? (step > 0 ? 0 : count - 1) : list.selected + step;
  const bool wraps = IsSpinner(list) && (Lookup(list.upDown)->style & UDS_WRAP);
  // The count is added first because the remainder of a negative number is negative in C++. With 5
  // entries, stepping back from 0 gives (-1 + 5) % 5 = 4, and forward from 4 gives 0. Without
  // wrapping the step stops at the end.
  next = wraps ? (next + count) % count : std::clamp(next, 0, count - 1);
  // At an end that does not wrap, or with a single entry already selected, nothing moves and the
  // parent hears nothing.
  if (next == list.selected) return;
  Select(control, list, next);
  // Last, since the parent may destroy the list while it handles this.
  NotifyParent(control, LBN_SELCHANGE);
}

void OnKey(WindowObject* control, ListBoxState& list, uint16_t key) {
  // Read once before any step, because a step can notify the parent and the list may be gone
  // afterwards. A key matches at most one of the tests below, so no second step touches it.
  const bool spinner = IsSpinner(list);
  if (spinner && key == VK_LEFT) Step(control, list, -1);
  if (spinner && key == VK_RIGHT) Step(control, list, 1);
  if (!spinner && key == VK_UP) Step(control, list, -1);
  if (!spinner && key == VK_DOWN) Step(control, list, 1);
}

// The message carries no buffer size, so the caller must provide room for the length from
// LB_GETTEXTLEN plus one for the terminator. The returned length leaves the terminator out. A
// negative index arrives as a huge unsigned one and is refused.
intptr_t CopyEntry(const ListBoxState& list, uintptr_t index, intptr_t buffer) {
  if (index >= list.entries.size() || !buffer) return LB_ERR;
  const std::u16string& entry = list.entries[index];
  std::copy(entry.begin(), entry.end(), reinterpret_cast<char16_t*>(buffer));
  reinterpret_cast<char16_t*>(buffer)[entry.size()] = u'\0';
  return static_cast<intptr_t>(entry.size());
}

constexpr uint32_t kLineFlags = graphics::DT_SINGLELINE | graphics::DT_VCENTER |
                                graphics::DT_NOPREFIX | graphics::DT_END_ELLIPSIS;

COLORREF TextColour(WindowObject* control, bool highlighted) {
  // Highlight comes before grey, so a selected row stays readable on its highlight fill even in a
  // disabled list.
  if (highlighted) return chrome::kHighlightText;
  return control->enabled ? chrome::kText : chrome::kGreyText;
}

// The field of the selected entry, with a solid arrow at each end while the arrows are shown;
// focused, the field takes the highlight colour.
void PaintSpinner(WindowObject* control, const ListBoxState& list, graphics::DeviceContext& dc,
                  const Rect& rect) {
  const bool focused = HasFocus(control) && control->enabled;
  const COLORREF body = focused            ? chrome::Highlight()
                        : control->enabled ? chrome::kBody
                                           : chrome::kGreyBody;
  dc.FillSolid(rect, body);
  chrome::DrawFrame(dc, rect, focused ? chrome::Highlight() : chrome::kBorder);
  const graphics::Font& font = chrome::FontOf(control);
  const COLORREF colour = TextColour(control, focused);
  Rect inner = rect;
  inner.Inflate(-2, 0);
  // Hiding the up-down control removes the arrows and gives their room to the text; the list is
  // still a spinner and the keys still step.
  if (IsShown(Lookup(list.upDown))) {
    const int top = rect.top + 2;
    const int bottom = rect.bottom - 2;
    // Two thirds of the inner height, at least 4: a field 20 high leaves 16, so each arrow is 10
    // wide and the text moves in by 12 on both sides, staying centred.
    const int arrow = std::max(4, (bottom - top) * 2 / 3);
    marks::DrawArrow(dc, {inner.left, top, inner.left + arrow, bottom}, marks::Direction::Left,
                     colour);
    marks::DrawArrow(dc, {inner.right - arrow, top, inner.right, bottom}, marks::Direction::Right,
                     colour);
    inner.Inflate(-arrow - 2, 0);
  }
  if (list.selected >= 0) {
    chrome::DrawLabel(dc, list.entries[list.selected], inner, colour, font,
                      kLineFlags | graphics::DT_CENTER);
  }
}

void PaintRows(WindowObject* control, const ListBoxState& list, graphics::DeviceContext& dc,
               const Rect& rect) {
  dc.FillSolid(rect, control->enabled ? chrome::kBody : chrome::kGreyBody);
  chrome::DrawFrame(dc, rect, HasFocus(control) ? chrome::Highlight() : chrome::kBorder);
  const int height = RowHeight(control);
  int y = rect.top + 1;
  // The loop runs until a row would start below the box, so a last row that fits only partly is
  // still drawn.
  for (int row = list.top; row < static_cast<int>(list.entries.size()) && y < rect.bottom;
       ++row, y += height) {
    const Rect line{rect.left + 1, y, rect.right - 1, y + height};
    const bool selected = row == list.selected;
    if (selected) dc.FillSolid(line, chrome::Highlight());
    chrome::DrawLabel(dc, list.entries[row], {line.left + 2, line.top, line.right - 2, line.bottom},
                      TextColour(control, selected), chrome::FontOf(control), kLineFlags);
  }
  const int rows = std::max(1, (rect.Height() - 2) / height);
  // Drawn after the rows so that it lies on top of them, inside the frame. DrawScrollBar draws
  // nothing when all the entries fit.
  marks::DrawScrollBar(
      dc, {rect.right - 1 - ScrollBarWidth(), rect.top + 1, rect.right - 1, rect.bottom - 1},
      list.top, rows, static_cast<int>(list.entries.size()));
}

}  // namespace

std::unique_ptr<WindowExtra> MakeListBoxState() { return std::make_unique<ListBoxState>(); }

intptr_t ListBoxProc(Window* handle, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  WindowObject* control = Lookup(handle);
  ListBoxState* list = StateOf<ListBoxState>(control);
  if (!list) return DefWindowProc(handle, message, wParam, lParam);
  switch (message) {
    case WM_GETDLGCODE:
      // DLGC_WANTARROWS claims all four arrow keys together, so a spinner cannot use it for left
      // and right alone.
      return IsSpinner(*list) ? 0 : DLGC_WANTARROWS;
    case WM_KEYDOWN:
      OnKey(control, *list, static_cast<uint16_t>(wParam));
      return 0;
    case LB_ADDSTRING:
      // A null pointer adds an empty entry. Entries keep the order of arrival, and the selection
      // does not move.
      list->entries.emplace_back(lParam ? reinterpret_cast<const char16_t*>(lParam) : u"");
      InvalidateWindow(control->handle);
      return static_cast<intptr_t>(list->entries.size() - 1);
    case LB_RESETCONTENT:
      list->entries.clear();
      // Selection and top go back together with the entries, or painting would index entries that
      // are gone. The up-down binding stays.
      list->selected = -1;
      list->top = 0;
      InvalidateWindow(control->handle);
      return 0;
    case LB_SETCURSEL: {
      const auto index = static_cast<intptr_t>(wParam);
      // An index of -1 is accepted and clears the selection; anything else out of range leaves it
      // as it was.
      if (index >= static_cast<intptr_t>(list->entries.size()) || index < -1) return LB_ERR;
      Select(control, *list, static_cast<int>(index));
      // Clearing also returns LB_ERR, so the caller cannot tell it from a refused index by the
      // result.
      return index < 0 ? LB_ERR : index;
    }
    case LB_GETCURSEL:
      return list->selected < 0 ? LB_ERR : list->selected;
    case LB_GETCOUNT:
      return static_cast<intptr_t>(list->entries.size());
    case LB_GETTEXT:
      return CopyEntry(*list, wParam, lParam);
    case LB_GETTEXTLEN:
      return wParam < list->entries.size() ? static_cast<intptr_t>(list->entries[wParam].size())
                                           : LB_ERR;
    case kBindUpDown:
      // The list keeps just the handle and does not own the control. The repaint is needed because
      // binding or unbinding changes the whole look.
      list->upDown = reinterpret_cast<Window*>(wParam);
      InvalidateWindow(control->handle);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateWindow(control->handle);
      return 0;
    case WM_PAINT: {
      const Rect rect = GetWindowRect(control->handle);
      if (IsSpinner(*list)) {
        PaintSpinner(control, *list, PaintContext(wParam), rect);
      } else {
        PaintRows(control, *list, PaintContext(wParam), rect);
      }
      return 0;
    }
  }
  return DefWindowProc(handle, message, wParam, lParam);
}

}  // namespace platform::windows
