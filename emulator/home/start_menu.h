// The home screen's Start menu: the shortcuts of the Start menu's Programs folder by the names the
// shell shows, in a menu window over the home screen. Up and down move, action starts the picked
// shortcut through the shell, Back or a soft key closes it.
#pragma once

#include <string>
#include <vector>

#include "platform/windows.h"

namespace tsemu {

struct StartMenuEntry {
  std::u16string name;  // as the shell shows it
  std::u16string path;  // the shortcut file
};

// The ".lnk" files of the Programs folder, by display name.
std::vector<StartMenuEntry> ListStartMenu();

class StartMenu {
 public:
  StartMenu() = default;
  ~StartMenu();
  StartMenu(const StartMenu&) = delete;
  StartMenu& operator=(const StartMenu&) = delete;

  // Shows the menu over the home screen; an open menu stays as it is.
  void Open();
  bool IsOpen() const;

 private:
  static intptr_t Proc(platform::windows::Window* window, uint32_t message, uintptr_t wParam,
                       intptr_t lParam);
  void OnKey(uint16_t key);
  void Move(int step);
  void Close();

  platform::windows::Window* window_ = nullptr;
  platform::windows::Window* list_ = nullptr;
  std::vector<StartMenuEntry> entries_;
};

}  // namespace tsemu
