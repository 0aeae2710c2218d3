#include "emulator/home/home_window.h"

#include "emulator/run/keys.h"

namespace tsemu {

namespace {

constexpr std::u16string_view kHomeTitle = u"Home";

}  // namespace

HomeWindow::HomeWindow(HomeScreen& home, int screenWidth, int screenHeight)
    : home_(home),
      window_(platform::windows::CreateTopLevelWindow(platform::windows::WindowKind::Home,
                                                      kHomeTitle, {0, 0, screenWidth, screenHeight},
                                                      Proc)) {
  platform::windows::SetWindowData(window_, reinterpret_cast<intptr_t>(this));
}

HomeWindow::~HomeWindow() {
  platform::windows::SetWindowData(window_, 0);
  platform::windows::DestroyWindow(window_);
}

intptr_t HomeWindow::Proc(platform::windows::Window* window, uint32_t message, uintptr_t wParam,
                          intptr_t lParam) {
  auto* self = reinterpret_cast<HomeWindow*>(platform::windows::GetWindowData(window));
  if (self && message == platform::windows::WM_PAINT) {
    self->home_.Paint(*reinterpret_cast<platform::graphics::DeviceContext*>(wParam));
    return 0;
  }
  if (self && message == platform::windows::WM_KEYDOWN) {
    if (const auto button = ButtonOf(static_cast<uint16_t>(wParam))) self->Press(*button);
    return 0;
  }
  return platform::windows::DefWindowProc(window, message, wParam, lParam);
}

// The soft keys belong to the home screen itself; the rest go to its plugins. While a plugin
// still holds a key, the Start menu waits too.
void HomeWindow::Press(Button button) {
  if (button == Button::Soft1) {
    if (!home_.Busy()) startMenu_.Open();
    return;
  }
  home_.Press(button);
}

}  // namespace tsemu
