// The up-down control: it has no look of its own; bound to a list box as its buddy it makes the
// list box a spinner, and its visibility shows or hides the spinner's arrows.
#include "controls/control_procs.h"

namespace platform::windows {

namespace {

struct UpDownState : WindowExtra {
  Window* buddy = nullptr;
};

void Bind(Window* upDown, Window* buddy) {
  if (IsTextClass(Lookup(buddy), u"ListBox")) {
    SendMessage(buddy, kBindUpDown, reinterpret_cast<uintptr_t>(upDown), 0);
  }
}

}  // namespace

std::unique_ptr<WindowExtra> MakeUpDownState() { return std::make_unique<UpDownState>(); }

intptr_t UpDownProc(Window* control, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  UpDownState* upDown = StateOf<UpDownState>(control);
  if (!upDown) return DefWindowProc(control, message, wParam, lParam);
  switch (message) {
    case UDM_SETBUDDY: {
      Window* previous = Lookup(upDown->buddy) ? upDown->buddy : nullptr;
      Bind(nullptr, previous);
      upDown->buddy = reinterpret_cast<Window*>(wParam);
      Bind(control, upDown->buddy);
      return reinterpret_cast<intptr_t>(previous);
    }
    case UDM_GETBUDDY:
      return reinterpret_cast<intptr_t>(Lookup(upDown->buddy) ? upDown->buddy : nullptr);
    case WM_DESTROY:
      if (Lookup(upDown->buddy)) Bind(nullptr, upDown->buddy);
      return 0;
    case WM_PAINT:
      return 0;
  }
  return DefWindowProc(control, message, wParam, lParam);
}

}  // namespace platform::windows
