// The keys of the phone by name, and the characters that keys type.
#include <array>
#include <utility>

#include "platform/host/windows.h"
#include "windows/window_core.h"

namespace platform::windows {

// Names match exactly, case included. A single digit is its own code, so "5" gives 0x35, which
// CharOfKey turns back into '5'; anything else, the empty name too, gives nullopt.
std::optional<uint16_t> KeyCodeOf(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, uint16_t>, 11> kNamed{{
      {"up", VK_UP},
      {"down", VK_DOWN},
      {"left", VK_LEFT},
      {"right", VK_RIGHT},
      {"action", VK_TACTION},
      {"soft1", VK_TSOFT1},
      {"soft2", VK_TSOFT2},
      {"back", VK_TBACK},
      {"home", VK_THOME},
      {"star", VK_TSTAR},
      {"hash", VK_TPOUND},
  }};
  for (const auto& [known, code] : kNamed) {
    if (name == known) return code;
  }
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return static_cast<uint16_t>(name[0]);
  return std::nullopt;
}

// 0 means that the key types nothing, and SendKeyStrokes then leaves WM_CHAR out.
char16_t CharOfKey(uint16_t key) {
  if (key >= '0' && key <= '9') return static_cast<char16_t>(key);
  switch (key) {
    case VK_TSTAR:
      return u'*';
    case VK_TPOUND:
      return u'#';
    case VK_BACK:
      return u'\b';
  }
  return 0;
}

// Any of these messages may run a procedure that destroys the window, so the handle is checked
// again before each message after the first.
void SendKeyStrokes(Window* window, uint16_t key) {
  SendMessage(window, WM_KEYDOWN, key, 0);
  if (const char16_t typed = CharOfKey(key); typed && IsWindow(window)) {
    SendMessage(window, WM_CHAR, typed, 0);
  }
  if (IsWindow(window)) SendMessage(window, WM_KEYUP, key, 0);
}

}  // namespace platform::windows
