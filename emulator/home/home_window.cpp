#include "emulator/home/home_window.h"

#include "emulator/run/keys.h"

namespace tsemu {

namespace {

using platform::windows::Window;

constexpr std::u16string_view kHomeTitle = u"Home";

HomeScreen* HomeOf(Window* window) {
  return reinterpret_cast<HomeScreen*>(platform::windows::GetWindowData(window));
}

intptr_t HomeWindowProc(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  HomeScreen* home = HomeOf(window);
  if (home && message == platform::windows::WM_PAINT) {
    home->Paint(*reinterpret_cast<platform::graphics::DeviceContext*>(wParam));
    return 0;
  }
  if (home && message == platform::windows::WM_KEYDOWN) {
    if (const auto button = ButtonOf(static_cast<uint16_t>(wParam))) home->Press(*button);
    return 0;
  }
  return platform::windows::DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

HomeWindow::HomeWindow(HomeScreen& home, int screenWidth, int screenHeight)
    : window_(platform::windows::CreateTopLevelWindow(platform::windows::WindowKind::Home,
                                                      kHomeTitle, {0, 0, screenWidth, screenHeight},
                                                      HomeWindowProc)) {
  platform::windows::SetWindowData(window_, reinterpret_cast<intptr_t>(&home));
}

HomeWindow::~HomeWindow() { platform::windows::DestroyWindow(window_); }

}  // namespace tsemu
