// The home screen's place among the device's windows: the bottom top-level window, covering the
// whole screen. The window system paints it first, under every program and dialog, and hands it
// the keys while nothing else is in front. Its left soft key opens the Start menu, its right soft
// key the Contacts program.
#pragma once

#include "emulator/home/home_screen.h"
#include "emulator/home/start_menu.h"
#include "platform/windows.h"

namespace tsemu {

class HomeWindow {
 public:
  HomeWindow(HomeScreen& home, int screenWidth, int screenHeight);
  ~HomeWindow();
  HomeWindow(const HomeWindow&) = delete;
  HomeWindow& operator=(const HomeWindow&) = delete;

  platform::windows::Window* Window() const { return window_; }

 private:
  static intptr_t Proc(platform::windows::Window* window, uint32_t message, uintptr_t wParam,
                       intptr_t lParam);
  void Press(uint16_t key);

  HomeScreen& home_;
  StartMenu startMenu_;
  platform::windows::Window* window_;
};

}  // namespace tsemu
