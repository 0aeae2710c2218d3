// Soft-key bars: built from a bar resource and the menu of the same number, or from two keys the
// device's own windows give, painted across the bottom of the screen while their window is shown,
// pressed with soft 1 and soft 2, and able to take over the Back key for their window.
#include <map>

#include "menus/menu_popup.h"
#include "platform/host/menu_resources.h"
#include "windows/window_chrome.h"

namespace platform::windows {

namespace {

constexpr uint16_t kNoImage = 0xFFFE;
constexpr uint16_t kNoPopup = 0xFFFF;

// Buttons and labels run in parallel: one index serves both. The menu owns the popups that buttons
// refer to by popupIndex, so they last only as long as the bar's state.
struct MenuBarState : WindowExtra {
  std::vector<SoftKeyButton> buttons;
  std::vector<std::u16string> labels;
  std::unique_ptr<Menu> menu;
  std::map<uint16_t, uint32_t> keyFlags;  // SHMBOF_ bits in effect for a key
};

intptr_t MenuBarProc(Window* bar, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  MenuBarState* state = StateOf<MenuBarState>(bar);
  if (state && message == WM_PAINT) {
    chrome::PaintSoftKeyBar(*reinterpret_cast<graphics::DeviceContext*>(wParam), state->labels);
    return 0;
  }
  // The low word of lParam selects the bits to change and the high word gives their values. With
  // 0x00010003, bit 0 is set, bit 1 is cleared and the others stay. A key's first override starts
  // from zero flags.
  if (state && message == SHCMBM_OVERRIDEKEY) {
    const uint32_t mask = lParam & 0xFFFF;
    const uint32_t value = (lParam >> 16) & 0xFFFF;
    uint32_t& flags = state->keyFlags[static_cast<uint16_t>(wParam)];
    flags = (flags & ~mask) | (value & mask);
    return 1;
  }
  return DefWindowProc(bar, message, wParam, lParam);
}

void OpenPopup(Window* bar, const SoftKeyButton& button, bool rightSoftKey,
               const std::u16string& label) {
  Menu* menu = StateOf<MenuBarState>(bar)->menu.get();
  if (button.popupIndex >= menu->items.size()) return;
  Menu* popup = menu->items[button.popupIndex].popup.get();
  if (!popup) return;
  Window* owner = HandleOf(Lookup(bar)->owner);
  // The owner greys what does not apply before the popup shows.
  SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<uintptr_t>(popup), button.popupIndex);
  // The owner's handler may have destroyed the bar, and with it the menu that holds the popup, so
  // nothing of either may be touched before this check.
  if (!IsWindow(bar)) return;
  const uint32_t command = TrackSoftKeyMenu(owner, popup, rightSoftKey, label);
  // Zero means that no command was chosen, and the owner hears nothing.
  if (command) SendMessage(owner, WM_COMMAND, command, 0);
}

void Press(Window* bar, size_t index) {
  const MenuBarState* state = StateOf<MenuBarState>(bar);
  if (index >= state->buttons.size()) return;
  // Copied, since the messages sent below run the owner's code, which may destroy the bar and its
  // buttons.
  const SoftKeyButton button = state->buttons[index];
  if (!(button.state & kSoftKeyEnabled)) return;
  if (button.style & kSoftKeyOpensMenu) {
    OpenPopup(bar, button, index == 1, state->labels[index]);
  } else {
    SendMessage(HandleOf(Lookup(bar)->owner), WM_COMMAND, button.command, 0);
  }
}

// A key the bar took over goes to its window as a hot key, on press and on release.
bool ReportHotKey(Window* bar, uint16_t key, uint32_t flags) {
  Window* owner = HandleOf(Lookup(bar)->owner);
  if (flags & SHMBOF_NOTIFY) {
    // The key travels in the high word, so key 0x1B gives 0x001B0000; the release adds MOD_KEYUP
    // in the low word. Both messages go out in this one call.
    const intptr_t code = static_cast<intptr_t>(key) << 16;
    SendMessage(owner, WM_HOTKEY, 0, code);
    SendMessage(owner, WM_HOTKEY, 0, code | MOD_KEYUP);
  }
  // Tells the caller whether to withhold the key's default action, independently of whether the
  // owner was notified.
  return (flags & SHMBOF_NODEFAULT) != 0;
}

// The window owns its one bar: a new one replaces the old.
Window* AttachBar(Window* ownerHandle, modules::Module* instance,
                  std::unique_ptr<MenuBarState> state) {
  if (Window* old = GetMenuBar(ownerHandle)) DestroyWindow(old);
  WindowObject* owner = Lookup(ownerHandle);
  std::unique_ptr<WindowObject> bar =
      NewWindow(WindowKind::Child, u"menu_worker", u"", MenuBarProc);
  if (!owner || !bar) return nullptr;
  const Rect work = GetWorkArea();
  bar->rect = {0, work.bottom, work.right, work.bottom + MenuBarHeight()};
  bar->visible = true;
  bar->owner = owner;
  bar->instance = instance;
  bar->extra = std::move(state);
  owner->menuBar = std::move(bar);
  InvalidateWindow(ownerHandle);
  return owner->menuBar->handle;
}

}  // namespace

Window* CreateMenuBar(Window* ownerHandle, modules::Module* instance, uint32_t barId) {
  if (!Resolve(ownerHandle)) return nullptr;
  const auto data = modules::FindResource(instance, modules::ResourceType::RcData, barId);
  std::optional<SoftKeyBarResource> resource = data ? ParseSoftKeyBar(*data) : std::nullopt;
  if (!resource) return nullptr;
  auto state = std::make_unique<MenuBarState>();
  state->buttons = std::move(resource->buttons);
  for (const SoftKeyButton& button : state->buttons) {
    state->labels.push_back(modules::LoadString(instance, button.labelId));
  }
  const auto menuData = modules::FindResource(instance, modules::ResourceType::Menu, barId);
  state->menu = menuData ? ParseMenu(*menuData) : nullptr;
  if (!state->menu) state->menu = std::make_unique<Menu>();
  return AttachBar(ownerHandle, instance, std::move(state));
}

Window* CreateSoftKeyBar(Window* owner, const SoftKey& left, const SoftKey& right) {
  if (!Resolve(owner)) return nullptr;
  auto state = std::make_unique<MenuBarState>();
  // A right key without a label is left out, as a one-button bar's resource leaves it out.
  std::vector<SoftKey> keys{left};
  if (!right.label.empty()) keys.push_back(right);
  for (const SoftKey& key : keys) {
    SoftKeyButton button;
    button.image = kNoImage;
    button.command = key.command;
    button.state = key.label.empty() ? 0 : kSoftKeyEnabled;
    button.popupIndex = kNoPopup;
    state->buttons.push_back(button);
    state->labels.push_back(key.label);
  }
  state->menu = std::make_unique<Menu>();
  return AttachBar(owner, nullptr, std::move(state));
}

Window* GetMenuBar(Window* owner) {
  const WindowObject* window = Resolve(owner);
  return window ? HandleOf(window->menuBar.get()) : nullptr;
}

// Returns whether the key is used up. The soft keys count as used even when their button is absent
// or disabled; another key does only if it was overridden with SHMBOF_NODEFAULT.
bool MenuBarPressKey(Window* bar, uint16_t key) {
  const MenuBarState* state = StateOf<MenuBarState>(bar);
  if (!state) return false;
  if (key == VK_TSOFT1 || key == VK_TSOFT2) {
    Press(bar, key == VK_TSOFT1 ? 0 : 1);
    return true;
  }
  const auto taken = state->keyFlags.find(key);
  if (taken == state->keyFlags.end()) return false;
  return ReportHotKey(bar, key, taken->second);
}

std::vector<std::u16string> MenuBarLabels(Window* bar) {
  const MenuBarState* state = StateOf<MenuBarState>(bar);
  return state ? state->labels : std::vector<std::u16string>();
}

}  // namespace platform::windows
