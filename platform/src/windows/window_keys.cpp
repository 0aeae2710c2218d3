// The keys of the phone by name, and the characters that keys type.
#include <array>

#include "platform/host/windows.h"
#include "windows/window_core.h"

namespace platform::windows {

namespace {

constexpr std::array<NamedKey, 21> kNamedKeys{{
    {"up", VK_UP},
    {"down", VK_DOWN},
    {"left", VK_LEFT},
    {"right", VK_RIGHT},
    {"action", VK_TACTION},
    {"soft1", VK_TSOFT1},
    {"soft2", VK_TSOFT2},
    {"back", VK_TBACK},
    {"home", VK_THOME},
    {"0", '0'},
    {"1", '1'},
    {"2", '2'},
    {"3", '3'},
    {"4", '4'},
    {"5", '5'},
    {"6", '6'},
    {"7", '7'},
    {"8", '8'},
    {"9", '9'},
    {"star", VK_TSTAR},
    {"hash", VK_TPOUND},
}};

}  // namespace

std::span<const NamedKey> NamedKeys() { return kNamedKeys; }

std::optional<uint16_t> KeyCodeOf(std::string_view name) {
  for (const NamedKey& key : kNamedKeys) {
    if (key.name == name) return key.code;
  }
  return std::nullopt;
}

std::optional<std::string_view> KeyNameOf(uint16_t code) {
  for (const NamedKey& key : kNamedKeys) {
    if (key.code == code) return key.name;
  }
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
