// Static controls: a label, or an icon from the module's resources.
#include "controls/control_procs.h"
#include "windows/window_chrome.h"

namespace platform::windows {

namespace {

struct StaticState : WindowExtra {
  icons::Icon icon;
};

uint32_t TextFlags(uint32_t style) {
  uint32_t flags = graphics::DT_WORDBREAK;
  // The type is a number within the mask, not a set of separate bits, so it must be compared
  // whole: SS_ICON is 3 and would pass bit tests for both SS_CENTER (1) and SS_RIGHT (2).
  if ((style & SS_TYPEMASK) == SS_CENTER) flags |= graphics::DT_CENTER;
  if ((style & SS_TYPEMASK) == SS_RIGHT) flags |= graphics::DT_RIGHT;
  if (style & SS_NOPREFIX) flags |= graphics::DT_NOPREFIX;
  return flags;
}

void Paint(WindowObject* control, graphics::DeviceContext& dc) {
  const Rect rect = GetWindowRect(control->handle);
  if ((control->style & SS_TYPEMASK) == SS_ICON) {
    // An icon control never falls back to its text; until SetStaticIcon gives it an icon it draws
    // nothing.
    if (const auto* state = StateOf<StaticState>(control); state && state->icon) {
      dc.DrawIcon(rect.left, rect.top, state->icon);
    }
    return;
  }
  chrome::DrawLabel(dc, control->text, rect, control->enabled ? chrome::kText : chrome::kGreyText,
                    chrome::FontOf(control), TextFlags(control->style));
}

}  // namespace

std::unique_ptr<WindowExtra> MakeStaticState() { return std::make_unique<StaticState>(); }

void SetStaticIcon(Window* control, icons::Icon icon) {
  // A handle without static state is ignored, and the icon passed in is then simply dropped.
  if (auto* state = StateOf<StaticState>(Lookup(control))) {
    state->icon = std::move(icon);
    InvalidateWindow(control);
  }
}

intptr_t StaticProc(Window* handle, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  WindowObject* control = Lookup(handle);
  if (message == WM_PAINT) {
    Paint(control, PaintContext(wParam));
    return 0;
  }
  return DefWindowProc(handle, message, wParam, lParam);
}

}  // namespace platform::windows
