// The single-line edit box: characters typed at the caret (replacing a selection), backspace
// deleting before it, left and right moving it, and the text scrolled to keep the caret in view.
#include <algorithm>

#include "controls/control_procs.h"
#include "windows/window_chrome.h"

namespace platform::windows {

namespace {

// Edits one line of text held in the control, while EditState holds the caret, the anchor and the
// scroll offset. EditProc sends characters to Type and keys to MoveCaret, and both make their text
// changes through ReplaceSelection, which notifies the parent at its end. Caret and anchor must
// stay within the text, since they are used as indexes into it. The scroll offset is corrected
// during painting, so the editing code need not measure text.
constexpr int kInset = 3;

struct EditState : WindowExtra {
  size_t caret = 0;
  size_t anchor = 0;  // the other end of the selection
  size_t limit = 0;   // 0: no limit
  intptr_t inputMode = 0;
  int scrolled = 0;  // pixels of text left of the box
};

struct Selection {
  size_t begin;
  size_t end;
  bool Empty() const { return begin == end; }
};

// Caret and anchor may lie either way round; caret 2 and anchor 5 give the range from 2 up to, not
// including, 5.
Selection SelectionOf(const EditState& edit) {
  return {std::min(edit.caret, edit.anchor), std::max(edit.caret, edit.anchor)};
}

// The notification goes last because the parent may destroy the control during it; callers must
// not touch the control or its state afterwards.
void Changed(WindowObject* control) {
  InvalidateWindow(control->handle);
  NotifyParent(control, EN_CHANGE);
}

// An empty selection makes this an insertion and an empty replacement makes it a deletion.
// Replacing 1 to 3 of "hello" with "X" gives "hXlo" and caret 2. Both ends are set before the
// parent hears of the change.
void ReplaceSelection(WindowObject* control, EditState& edit, std::u16string_view with) {
  const Selection selection = SelectionOf(edit);
  control->text.replace(selection.begin, selection.end - selection.begin, with);
  edit.caret = edit.anchor = selection.begin + with.size();
  Changed(control);
}

void Type(WindowObject* control, EditState& edit, char16_t c) {
  if (c == u'\b') {
    Selection selection = SelectionOf(edit);
    if (selection.Empty() && selection.begin == 0) return;
    // Backspace without a selection selects the character before the caret: caret 3 sets the
    // anchor to 2, and the replacement then removes that one.
    if (selection.Empty()) edit.anchor = edit.caret - 1;
    ReplaceSelection(control, edit, u"");
    return;
  }
  if (c < 0x20) return;
  if ((control->style & ES_NUMBER) && (c < u'0' || c > u'9')) return;
  const Selection selection = SelectionOf(edit);
  // The limit is tested against what remains once the selection is gone. With limit 5, a full
  // "hello" refuses another character, but with two characters selected 3 remain and the typing
  // goes through.
  const size_t kept = control->text.size() - (selection.end - selection.begin);
  if (edit.limit && kept >= edit.limit) return;
  ReplaceSelection(control, edit, std::u16string_view(&c, 1));
}

void MoveCaret(WindowObject* control, EditState& edit, uint16_t key) {
  const size_t length = control->text.size();
  const Selection selection = SelectionOf(edit);
  switch (key) {
    case VK_LEFT:
      // With a selection, left goes to its start and right to its end instead of stepping. At the
      // start of the text selection.begin is 0, so the caret stays put.
      edit.caret = selection.Empty() && edit.caret > 0 ? edit.caret - 1 : selection.begin;
      break;
    case VK_RIGHT:
      edit.caret = selection.Empty() && edit.caret < length ? edit.caret + 1 : selection.end;
      break;
    case VK_HOME:
      edit.caret = 0;
      break;
    case VK_END:
      edit.caret = length;
      break;
    case VK_DELETE:
      // Delete works like backspace in the other direction, selecting the character after the
      // caret. It returns at once because ReplaceSelection has already collapsed the selection and
      // notified the parent.
      if (selection.Empty() && edit.caret < length) edit.anchor = edit.caret + 1;
      if (!SelectionOf(edit).Empty()) ReplaceSelection(control, edit, u"");
      return;
    default:
      return;
  }
  edit.anchor = edit.caret;
  InvalidateWindow(control->handle);
}

// EM_SETSEL: a start of -1 takes the selection away, an end of -1 is the end of the text.
void Select(WindowObject* control, EditState& edit, intptr_t start, intptr_t end) {
  const size_t length = control->text.size();
  if (start < 0) {
    edit.anchor = edit.caret;
  } else {
    // Both ends are cut to the text length: for five characters, 0 and -1 select everything, and 2
    // and 99 select 2 to 5. A start beyond the end is allowed, as SelectionOf sorts them.
    edit.anchor = std::min<size_t>(static_cast<size_t>(start), length);
    edit.caret = end < 0 ? length : std::min<size_t>(static_cast<size_t>(end), length);
  }
  InvalidateWindow(control->handle);
}

intptr_t GetSelection(const EditState& edit, uintptr_t wParam, intptr_t lParam) {
  const Selection selection = SelectionOf(edit);
  if (wParam) *reinterpret_cast<uint32_t*>(wParam) = static_cast<uint32_t>(selection.begin);
  if (lParam) *reinterpret_cast<uint32_t*>(lParam) = static_cast<uint32_t>(selection.end);
  // The start goes in the low 16 bits and the end above them, so 2 to 5 gives 327682. The optional
  // pointers receive the positions as 32-bit values.
  return static_cast<intptr_t>(selection.begin | selection.end << 16);
}

void Paint(WindowObject* control, EditState& edit, graphics::DeviceContext& dc) {
  const Rect rect = GetWindowRect(control->handle);
  const bool focused = HasFocus(control) && control->enabled;
  if (!control->enabled) dc.FillSolid(rect, chrome::kGreyBody);
  chrome::DrawFrame(dc, rect, focused ? chrome::Highlight() : chrome::kBorder);
  Rect inner = rect;
  inner.Inflate(-kInset, -1);
  const graphics::Font& font = chrome::FontOf(control);
  const std::u16string& text = control->text;
  auto widthTo = [&](size_t at) {
    return chrome::TextWidth(font, std::u16string_view(text).substr(0, at));
  };
  // Keep the caret inside the box.
  const int caretX = widthTo(edit.caret);
  // The least scroll that still shows the caret: at 120 pixels in a box 100 wide it is 21, which
  // puts the caret on the last column, 99. Counting the width as at least 1 keeps this bound from
  // passing caretX, as std::clamp requires.
  const int lowest = std::max(0, caretX - std::max(inner.Width(), 1) + 1);
  edit.scrolled = std::clamp(edit.scrolled, lowest, caretX);
  // DT_NOCLIP leaves the cutting of scrolled text to this clip. It is narrowed within the caller's
  // clip, which is put back at the end so that later drawing is not confined to this box.
  const std::optional<Rect> clip = dc.ClipRect();
  dc.SetClipRect(graphics::Intersect(clip.value_or(inner), inner));
  const int left = inner.left - edit.scrolled;
  const uint32_t flags =
      graphics::DT_SINGLELINE | graphics::DT_VCENTER | graphics::DT_NOPREFIX | graphics::DT_NOCLIP;
  chrome::DrawLabel(dc, text, {left, inner.top, inner.right + edit.scrolled, inner.bottom},
                    control->enabled ? chrome::kText : chrome::kGreyText, font, flags);
  const Selection selection = SelectionOf(edit);
  // The selected part is drawn again over the normal text, placed by the widths of the text before
  // each end. Without focus neither selection nor caret shows.
  if (focused && !selection.Empty()) {
    const Rect marked{left + widthTo(selection.begin), inner.top, left + widthTo(selection.end),
                      inner.bottom};
    dc.FillSolid(marked, chrome::Highlight());
    chrome::DrawLabel(
        dc, std::u16string_view(text).substr(selection.begin, selection.end - selection.begin),
        marked, chrome::kHighlightText, font, flags);
  } else if (focused) {
    dc.FillSolid({left + caretX, inner.top + 1, left + caretX + 1, inner.bottom - 1},
                 chrome::kText);
  }
  dc.SetClipRect(clip);
}

}  // namespace

std::unique_ptr<WindowExtra> MakeEditState() { return std::make_unique<EditState>(); }

intptr_t EditProc(Window* handle, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  WindowObject* control = Lookup(handle);
  EditState* edit = StateOf<EditState>(control);
  if (!edit) return DefWindowProc(handle, message, wParam, lParam);
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL;
    case WM_CHAR:
      Type(control, *edit, static_cast<char16_t>(wParam));
      return 0;
    case WM_KEYDOWN:
      MoveCaret(control, *edit, static_cast<uint16_t>(wParam));
      return 0;
    case WM_SETTEXT:
      // Zero is a valid position in any text, so the old caret cannot point past the end of a
      // shorter one. The message then goes on to DefWindowProc.
      edit->caret = edit->anchor = 0;
      edit->scrolled = 0;
      break;
    case EM_SETSEL:
      Select(control, *edit, static_cast<intptr_t>(wParam), lParam);
      return 0;
    case EM_GETSEL:
      return GetSelection(*edit, wParam, lParam);
    case EM_LIMITTEXT:
      // Zero lifts the limit. Text already longer is not cut; the limit is checked when a
      // character is typed.
      edit->limit = wParam;
      return 0;
    case EM_SETINPUTMODE:
      // Kept for EM_GETINPUTMODE; what may be typed is decided by ES_NUMBER, not by this mode.
      edit->inputMode = lParam;
      return 1;
    case EM_GETINPUTMODE:
      return edit->inputMode;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateWindow(control->handle);
      return 0;
    case WM_PAINT:
      Paint(control, *edit, PaintContext(wParam));
      return 0;
  }
  return DefWindowProc(handle, message, wParam, lParam);
}

}  // namespace platform::windows
