#include "emulator/home/home_window.h"

#include "platform/shell.h"

namespace tsemu {

namespace {

constexpr std::u16string_view kHomeTitle = u"Home";
constexpr std::u16string_view kContactsProgram = u"\\Windows\\addrbook.exe";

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
    self->Press(static_cast<uint16_t>(wParam));
    return 0;
  }
  return platform::windows::DefWindowProc(window, message, wParam, lParam);
}

// The soft keys belong to the home screen itself: Start opens the Start menu, Contacts the phone's
// contacts. The rest go to its plugins. While a plugin still holds a key, the soft keys wait too.
void HomeWindow::Press(uint16_t key) {
  if (key == platform::windows::VK_TSOFT1) {
    if (!home_.Busy()) startMenu_.Open();
  } else if (key == platform::windows::VK_TSOFT2) {
    if (!home_.Busy()) platform::shell::Execute(u"Open", std::u16string(kContactsProgram), u"");
  } else {
    home_.Press(key);
  }
}

}  // namespace tsemu
