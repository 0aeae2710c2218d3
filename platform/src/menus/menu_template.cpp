// MENU resources (the classic form: a header of two zero words, then the items, each popup's
// items nested after it) and the RCDATA records of soft-key bars.
#include "modules/window_resource_reader.h"
#include "platform/host/menu_resources.h"
#include "platform/menu_resources.h"

namespace platform::windows {

namespace {

// Turns resource bytes into a tree of menus or a list of soft-key buttons, and finds and greys
// items in such a tree. Both parsers rely on ResourceReader staying failed after a bad read, so
// they check it once per record instead of after each field. Each item owns its nested menu, so
// pointers from FindMenuItem last only while the tree is unchanged.
constexpr uint16_t kItemGrayed = 0x0001;
constexpr uint16_t kItemDisabled = 0x0002;
constexpr uint16_t kItemPopup = 0x0010;
constexpr uint16_t kItemLast = 0x0080;
constexpr uint16_t kItemSeparator = 0x0800;
// Popups nest as deep as the resource says, but not without end.
constexpr int kMaxDepth = 8;

bool ReadItems(ResourceReader& in, Menu& menu, int depth) {
  if (depth > kMaxDepth) return false;
  for (;;) {
    const uint16_t flags = in.Word();
    MenuItem item;
    // A popup entry has no id word; reading one would swallow the start of its text.
    if (!(flags & kItemPopup)) item.id = in.Word();
    item.text = in.Text();
    item.grayed = (flags & (kItemGrayed | kItemDisabled)) != 0;
    if (flags & kItemPopup) {
      item.popup = std::make_unique<Menu>();
      if (!ReadItems(in, *item.popup, depth + 1)) return false;
    } else {
      // The resource compiler writes a separator as an item without id or text.
      item.separator = (flags & kItemSeparator) || (item.id == 0 && item.text.empty());
    }
    // A failed read yields zeros, which never carry the last-item flag, so without this check
    // truncated data would loop forever.
    if (!in.Ok()) return false;
    menu.items.push_back(std::move(item));
    if (flags & kItemLast) return true;
  }
}

}  // namespace

std::unique_ptr<Menu> ParseMenu(std::span<const uint8_t> data) {
  ResourceReader in(data);
  const uint16_t version = in.Word();
  const uint16_t headerSize = in.Word();
  if (!in.Ok() || version != 0) return nullptr;
  in.Skip(headerSize);
  auto menu = std::make_unique<Menu>();
  // A header with nothing after it is an empty menu, not an error.
  if (in.AtEnd()) return menu;
  if (!ReadItems(in, *menu, 0)) return nullptr;
  return menu;
}

MenuItem* FindMenuItem(Menu* menu, uint32_t id) {
  if (!menu) return nullptr;
  for (MenuItem& item : menu->items) {
    if (item.popup) {
      if (MenuItem* found = FindMenuItem(item.popup.get(), id)) return found;
    } else if (!item.separator && item.id == id) {
      return &item;
    }
  }
  return nullptr;
}

int32_t EnableMenuItem(Menu* menu, uint32_t item, uint32_t flags) {
  MenuItem* target = nullptr;
  // A position counts only in the given menu's own list, while an id is also sought in nested
  // menus.
  if (flags & MF_BYPOSITION) {
    if (menu && item < menu->items.size()) target = &menu->items[item];
  } else {
    target = FindMenuItem(menu, item);
  }
  if (!target) return -1;
  const int32_t previous = target->grayed ? static_cast<int32_t>(MF_GRAYED) : 0;
  target->grayed = (flags & (MF_GRAYED | MF_DISABLED)) != 0;
  InvalidateWindow(nullptr);
  return previous;
}

std::optional<SoftKeyBarResource> ParseSoftKeyBar(std::span<const uint8_t> data) {
  ResourceReader in(data);
  SoftKeyBarResource bar;
  bar.barId = in.Word();
  const uint16_t count = in.Word();
  // The count comes from the data, so the loop also stops at the first failed read; the incomplete
  // bar is then dropped as a whole.
  for (uint16_t i = 0; i < count && in.Ok(); ++i) {
    SoftKeyButton button;
    button.image = in.Word();
    button.command = in.Word();
    button.state = in.Word();
    button.style = in.Word();
    button.labelId = in.Word();
    button.reserved = in.Word();
    button.popupIndex = in.Word();
    bar.buttons.push_back(button);
  }
  if (!in.Ok()) return std::nullopt;
  return bar;
}

}  // namespace platform::windows
