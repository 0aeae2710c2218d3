// A dialog window built from its template: placed in the work area at the template's position
// and size in pixels, with one child per control in the template's order.
#include <cmath>

#include "controls/control_marks.h"
#include "dialogs/dialog_state.h"
#include "platform/system.h"
#include "platform/window_controls.h"
#include "windows/window_chrome.h"

namespace platform::windows {

namespace {

// At 96 pixels and 72 points to the inch, 9 points make 12 pixels.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

intptr_t DialogWindowProc(Window* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);

// The dialog's body; its controls paint themselves over it.
void PaintBody(const WindowObject* dialog, graphics::DeviceContext& dc) {
  const Rect rect = GetWindowRect(dialog->handle);
  dc.FillSolid(rect, chrome::kBody);
  // The lowest edge of a visible child is the height of the content; hidden controls do not
  // lengthen the scroll range.
  int bottom = 0;
  for (const auto& child : dialog->children) {
    if (child->visible) bottom = std::max(bottom, child->rect.bottom);
  }
  // A dialog taller than its client area shows where it is scrolled to.
  marks::DrawScrollBar(dc, {rect.right - ScrollBarWidth(), rect.top, rect.right, rect.bottom},
                       dialog->scrollY, rect.Height(), bottom);
}

// The dialog's own procedure sees each message first, and a nonzero result ends the handling
// there. Zero counts as not handled, so painting or the default handling follows. Until
// CreateDialogWindow has attached the state, messages skip that step.
intptr_t DialogWindowProc(Window* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  const DialogState* state = StateOf<DialogState>(dialog);
  if (state && state->proc) {
    if (const intptr_t handled = state->proc(dialog, message, wParam, lParam)) return handled;
  }
  if (message == WM_PAINT) {
    // Looked up only now, since the procedure that just ran may have destroyed the dialog.
    if (const WindowObject* window = Lookup(dialog)) {
      PaintBody(window, *reinterpret_cast<graphics::DeviceContext*>(wParam));
    }
    return 0;
  }
  return DefWindowProc(dialog, message, wParam, lParam);
}

std::unique_ptr<graphics::Font> FontOf(const DialogTemplate& dialog) {
  if (!dialog.font) return nullptr;
  graphics::FontDescription font = *dialog.font;
  // A negative height asks for the height of the characters, not of the whole line cell: 8 points
  // are 10.67 pixels, rounded to 11 and stored as -11.
  font.height = -static_cast<int32_t>(std::lround(font.height * kPixelsPerPoint));
  return std::make_unique<graphics::Font>(font);
}

void CreateControl(Window* dialog, modules::Module* module, const DialogItemTemplate& item) {
  Window* control = CreateChildWindow(dialog, item.className, item.text, item.style,
                                      DialogUnitsToPixels(item.units), item.id);
  // The static type is a number within the masked bits, not a flag of its own, so it is compared
  // whole.
  const bool isIcon =
      IsTextClass(Lookup(control), u"Static") && (item.style & SS_TYPEMASK) == SS_ICON;
  if (isIcon && item.textNumber) {
    const int size = system::GetMetric(system::Metric::IconWidth);
    SetStaticIcon(control, icons::LoadModuleIcon(module, *item.textNumber, size));
  }
}

}  // namespace

Window* CreateDialogWindow(modules::Module* module, const DialogTemplate& dialog, Window* owner,
                           DialogProc proc) {
  Rect rect = DialogUnitsToPixels(dialog.units);
  const Rect work = GetWorkArea();
  // The template's position counts from the work area's corner, not from the owner: (10, 20) in a
  // work area that starts at (0, 26) gives (10, 46).
  rect.Offset(work.left, work.top);
  Window* handle =
      CreateTopLevelWindow(WindowKind::Dialog, dialog.caption, rect, DialogWindowProc, owner);
  WindowObject* window = Lookup(handle);
  if (!window) return nullptr;
  window->style = dialog.style;
  window->instance = module;
  auto state = std::make_unique<DialogState>();
  state->proc = proc;
  state->font = FontOf(dialog);
  // The window only borrows the font. Moving the state into extra leaves the font where it is, so
  // the pointer holds as long as that state does.
  window->font = state->font.get();
  window->extra = std::move(state);
  // Controls come last, so that whatever reaches the dialog while they are made already finds its
  // procedure and font.
  for (const DialogItemTemplate& item : dialog.items) CreateControl(handle, module, item);
  return handle;
}

}  // namespace platform::windows
