/*
 * Lists the shortcuts of the Programs folder and shows them in a list box inside a menu window.
 * Open reads the folder afresh, fills the list and gives it the focus; Proc finds the StartMenu
 * through the window data and hands keys to OnKey, which moves the selection, starts an entry or
 * closes the menu. A list index is also an index into entries_, so both must keep the same order.
 */
#include "emulator/home/start_menu.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/shell.h"
#include "platform/system.h"
#include "platform/window_controls.h"

namespace tsemu {

namespace {

namespace windows = platform::windows;

constexpr std::u16string_view kStartTitle = u"Start";
constexpr int kListId = 1;

StartMenu* MenuOf(windows::Window* window) {
  return reinterpret_cast<StartMenu*>(windows::GetWindowData(window));
}

}  // namespace

std::vector<StartMenuEntry> ListStartMenu() {
  std::vector<StartMenuEntry> entries;
  std::u16string folder;
  if (!platform::system::GetSpecialFolder(platform::system::kCsidlPrograms, folder)) return entries;
  platform::files::FindData found;
  std::optional<platform::files::Finder> finder =
      platform::files::Finder::First(folder + u"\\*.lnk", found);
  // Next runs only while more is true, so an empty finder is not dereferenced; a skipped directory
  // still advances the search.
  for (bool more = finder.has_value(); more; more = finder->Next(found)) {
    if (found.attributes & platform::files::kAttrDirectory) continue;
    StartMenuEntry entry{u"", folder + u"\\" + found.name};
    if (platform::shell::GetDisplayName(entry.path, found, entry.name)) entries.push_back(entry);
  }
  // Names compare by UTF-16 code unit, so capitals come before small letters: "Zoo" sorts ahead of
  // "album".
  std::sort(entries.begin(), entries.end(),
            [](const StartMenuEntry& a, const StartMenuEntry& b) { return a.name < b.name; });
  return entries;
}

// The window holds a raw pointer to this object, so it has to go before the object does.
StartMenu::~StartMenu() { Close(); }

bool StartMenu::IsOpen() const { return window_ && windows::IsWindow(window_); }

void StartMenu::Open() {
  if (IsOpen()) return;
  entries_ = ListStartMenu();
  window_ = windows::CreateTopLevelWindow(windows::WindowKind::Menu, kStartTitle,
                                          windows::GetWorkArea(), Proc);
  // Messages that arrive during creation find no menu in the window data yet, and Proc passes them
  // to the default handling.
  windows::SetWindowData(window_, reinterpret_cast<intptr_t>(this));
  list_ = windows::CreateChildWindow(window_, u"ListBox", u"", windows::WS_VISIBLE,
                                     windows::GetClientRect(window_), kListId);
  for (const StartMenuEntry& entry : entries_) {
    windows::SendMessage(list_, windows::LB_ADDSTRING, 0,
                         reinterpret_cast<intptr_t>(entry.name.c_str()));
  }
  if (!entries_.empty()) windows::SendMessage(list_, windows::LB_SETCURSEL, 0, 0);
  windows::SetFocus(list_);
}

intptr_t StartMenu::Proc(windows::Window* window, uint32_t message, uintptr_t wParam,
                         intptr_t lParam) {
  StartMenu* menu = MenuOf(window);
  if (menu && message == windows::WM_KEYDOWN) {
    menu->OnKey(static_cast<uint16_t>(wParam));
    return 0;
  }
  if (menu && message == windows::WM_DESTROY) {
    // Ending every program closes the menu too; it must not be closed twice.
    menu->window_ = nullptr;
    menu->list_ = nullptr;
  }
  return windows::DefWindowProc(window, message, wParam, lParam);
}

void StartMenu::OnKey(uint16_t key) {
  switch (key) {
    case windows::VK_UP:
      Move(-1);
      return;
    case windows::VK_DOWN:
      Move(1);
      return;
    case windows::VK_TACTION: {
      const intptr_t picked = windows::SendMessage(list_, windows::LB_GETCURSEL, 0, 0);
      // A negative result means nothing is selected, as in an empty list; it is ruled out before
      // the cast to size_t.
      if (picked < 0 || static_cast<size_t>(picked) >= entries_.size()) return;
      // The menu goes first: the program's window comes up over the home screen, and a program
      // with a loop of its own takes the next keys while this call is still running.
      const std::u16string path = entries_[static_cast<size_t>(picked)].path;
      Close();
      platform::shell::Execute(u"Open", path, u"");
      return;
    }
    case windows::VK_TBACK:
    case windows::VK_TSOFT1:
    case windows::VK_TSOFT2:
      Close();
      return;
  }
}

// Round the ends, as the phone's menus go.
void StartMenu::Move(int step) {
  const int count = static_cast<int>(entries_.size());
  if (count == 0) return;
  const int at = static_cast<int>(windows::SendMessage(list_, windows::LB_GETCURSEL, 0, 0));
  // Adding count before the second remainder keeps the result from being negative. With 5 entries,
  // down from 4 gives 5 % 5 = 0, and up from 0 gives (-1 + 5) % 5 = 4. No selection (-1) counts as
  // 0. The early return for an empty list also prevents a division by zero.
  const int next = ((std::max(at, 0) + step) % count + count) % count;
  windows::SendMessage(list_, windows::LB_SETCURSEL, static_cast<uintptr_t>(next), 0);
}

void StartMenu::Close() {
  if (IsOpen()) windows::DestroyWindow(window_);
  window_ = nullptr;
  list_ = nullptr;
}

}  // namespace tsemu
