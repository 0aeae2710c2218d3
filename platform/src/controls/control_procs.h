// The procedures and states of the device's control classes, and what the controls share.
#pragma once

#include <memory>

#include "platform/window_controls.h"
#include "windows/window_core.h"

namespace platform::windows {

intptr_t StaticProc(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t EditProc(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t ButtonProc(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t ListBoxProc(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t UpDownProc(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t ListViewProc(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

std::unique_ptr<WindowExtra> MakeStaticState();
std::unique_ptr<WindowExtra> MakeEditState();
std::unique_ptr<WindowExtra> MakeButtonState();
std::unique_ptr<WindowExtra> MakeListBoxState();
std::unique_ptr<WindowExtra> MakeUpDownState();
std::unique_ptr<WindowExtra> MakeListViewState();

// Between an up-down control and the list box it turns into a spinner; wParam: the up-down
// control, or 0 to unbind.
constexpr uint32_t kBindUpDown = 0x7F01;

// WM_COMMAND with a notification code to the control's parent. The parent may destroy the
// control while it hears of it.
void NotifyParent(const WindowObject* control, uint16_t code);
bool HasFocus(WindowObject* control);
// Where a control paints: its rectangle on the screen.
inline graphics::DeviceContext& PaintContext(uintptr_t wParam) {
  return *reinterpret_cast<graphics::DeviceContext*>(wParam);
}

}  // namespace platform::windows
