// Push buttons and check boxes: action clicks them (an automatic check box toggles first) and
// the dialog hears BN_CLICKED.
#include <algorithm>

#include "controls/control_marks.h"
#include "controls/control_procs.h"
#include "windows/window_chrome.h"

namespace platform::windows {

namespace {

// Keeps a button's check mark and turns keys and messages into clicks, drawing one of three looks.
// ButtonProc finds the control and its ButtonState from the handle, then hands clicks to Click and
// painting to Paint. The kind of button is read from the style each time, so the state holds
// nothing but the mark. Click tells the parent last, because the parent may destroy the control
// while handling the notification.
struct ButtonState : WindowExtra {
  intptr_t check = BST_UNCHECKED;
};

// The type is a number within the masked bits, not a set of flags, so it is compared whole:
// BS_CHECKBOX is 2 and BS_AUTOCHECKBOX 3, which share a bit.
uint32_t TypeOf(const WindowObject* control) { return control->style & BS_TYPEMASK; }

bool IsCheckBox(const WindowObject* control) {
  return TypeOf(control) == BS_CHECKBOX || TypeOf(control) == BS_AUTOCHECKBOX;
}

// The toggle comes before the notification, so a parent that sends BM_GETCHECK from its handler
// reads the new mark. A plain BS_CHECKBOX keeps its mark until the parent sends BM_SETCHECK.
void Click(WindowObject* control, ButtonState& button) {
  if (TypeOf(control) == BS_AUTOCHECKBOX) {
    button.check = button.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    InvalidateWindow(control->handle);
  }
  NotifyParent(control, BN_CLICKED);
}

constexpr uint32_t kLabelFlags =
    graphics::DT_SINGLELINE | graphics::DT_VCENTER | graphics::DT_END_ELLIPSIS;

// The phone's check box: a white square in a thin frame, with a tick when ticked; greyed, the
// square, its frame and the tick turn grey.
void PaintCheckBox(WindowObject* control, const ButtonState& button, graphics::DeviceContext& dc,
                   const Rect& rect, bool focused) {
  // The square follows the smaller of control and text line: a height of 20 with a line of 16
  // gives a side of 14, placed 3 pixels down.
  const int side = std::min(rect.Height() - 2, chrome::LineHeight(chrome::FontOf(control)) - 2);
  const int top = rect.top + (rect.Height() - side) / 2;
  const Rect box{rect.left + 1, top, rect.left + 1 + side, top + side};
  const COLORREF ink = control->enabled ? chrome::kText : chrome::kGreyText;
  dc.FillSolid(box, control->enabled ? chrome::kBody : chrome::kGreyBody);
  chrome::DrawFrame(dc, box, ink);
  if (button.check == BST_CHECKED) {
    Rect mark = box;
    mark.Inflate(-2, -2);
    marks::DrawTick(dc, mark, ink);
  }
  Rect label{box.right + 4, rect.top, rect.right, rect.bottom};
  COLORREF colour = ink;
  if (focused) {
    // The highlight covers the label area and leaves the square alone, so the tick keeps its
    // contrast.
    dc.FillSolid(label, chrome::Highlight());
    colour = chrome::kHighlightText;
  }
  label.left += 2;
  chrome::DrawLabel(dc, control->text, label, colour, chrome::FontOf(control), kLabelFlags);
}

void PaintPushButton(WindowObject* control, graphics::DeviceContext& dc, const Rect& rect,
                     bool focused) {
  dc.FillSolid(rect, focused ? chrome::Highlight() : chrome::kBody);
  chrome::DrawFrame(dc, rect, focused ? chrome::Highlight() : chrome::kBorder);
  // Paint passes focused as true only for an enabled control, so testing it first cannot hide the
  // grey text.
  const COLORREF colour = focused            ? chrome::kHighlightText
                          : control->enabled ? chrome::kText
                                             : chrome::kGreyText;
  chrome::DrawLabel(dc, control->text, rect, colour, chrome::FontOf(control),
                    kLabelFlags | graphics::DT_CENTER);
}

// The inside is not filled, so whatever was already drawn there stays visible.
void PaintGroupBox(WindowObject* control, graphics::DeviceContext& dc, const Rect& rect) {
  chrome::DrawFrame(dc, rect, chrome::kBorder);
  chrome::DrawLabel(dc, control->text, {rect.left + 4, rect.top, rect.right, rect.bottom},
                    chrome::kText, chrome::FontOf(control), graphics::DT_SINGLELINE);
}

void Paint(WindowObject* control, const ButtonState& button, graphics::DeviceContext& dc) {
  const Rect rect = GetWindowRect(control->handle);
  const bool focused = HasFocus(control) && control->enabled;
  if (IsCheckBox(control)) {
    PaintCheckBox(control, button, dc, rect, focused);
  } else if (TypeOf(control) == BS_GROUPBOX) {
    PaintGroupBox(control, dc, rect);
  } else {
    PaintPushButton(control, dc, rect, focused);
  }
}

}  // namespace

std::unique_ptr<WindowExtra> MakeButtonState() { return std::make_unique<ButtonState>(); }

intptr_t ButtonProc(Window* handle, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  WindowObject* control = Lookup(handle);
  ButtonState* button = StateOf<ButtonState>(control);
  // Without a ButtonState there is nothing to act on, so the default procedure answers.
  if (!button) return DefWindowProc(handle, message, wParam, lParam);
  switch (message) {
    case WM_GETDLGCODE:
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_TACTION) Click(control, *button);
      return 0;
    case BM_CLICK:
      Click(control, *button);
      return 0;
    case BM_GETCHECK:
      return button->check;
    case BM_SETCHECK:
      // Any nonzero value counts as checked, and the parent is not notified.
      button->check = wParam ? BST_CHECKED : BST_UNCHECKED;
      InvalidateWindow(control->handle);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateWindow(control->handle);
      return 0;
    case WM_PAINT:
      Paint(control, *button, PaintContext(wParam));
      return 0;
  }
  return DefWindowProc(handle, message, wParam, lParam);
}

}  // namespace platform::windows
