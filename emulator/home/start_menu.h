// The home screen's Start menu: the Start menu's Programs folder over the home screen, each entry
// with its icon and, for the first nine, the number key that starts it. Folders open in place;
// Back goes up one level and, from the top, closes the menu. Its soft keys are its own: Select
// starts the entry (or opens the folder) and Back goes back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "emulator/home/start_menu_entries.h"
#include "platform/graphics.h"
#include "platform/host/windows.h"
#include "platform/windows.h"

namespace tsemu {

class StartMenu {
 public:
  StartMenu() = default;
  ~StartMenu();
  StartMenu(const StartMenu&) = delete;
  StartMenu& operator=(const StartMenu&) = delete;

  // Shows the menu's top over the home screen; an open menu stays as it is.
  void Open();
  bool IsOpen() const;

 private:
  // One folder on the way down from the top, with where its selection was.
  struct Level {
    std::u16string title;
    std::vector<StartMenuEntry> entries;
    int selected = 0;
    int top = 0;  // the first entry shown
  };

  static intptr_t Proc(platform::windows::Window* window, uint32_t message, uintptr_t wParam,
                       intptr_t lParam);
  void OnKey(uint16_t key);
  void OnCommand(int command);
  void Move(int step);
  void Pick(int index);
  void Enter(const StartMenuEntry& folder);
  void GoBack();
  void Shown();
  void Close();
  void Paint(platform::graphics::DeviceContext& dc);
  void PaintEntry(platform::graphics::DeviceContext& dc, int index,
                  const platform::graphics::Rect& row);
  int RowHeight() const;
  int RowsShown() const;
  void Describe(std::vector<platform::windows::MenuItemState>& items) const;

  Level& Current() { return levels_.back(); }
  const Level& Current() const { return levels_.back(); }

  platform::windows::Window* window_ = nullptr;
  std::vector<Level> levels_;
  std::unique_ptr<platform::graphics::Font> font_;
  std::unique_ptr<platform::graphics::Font> titleFont_;
};

}  // namespace tsemu
