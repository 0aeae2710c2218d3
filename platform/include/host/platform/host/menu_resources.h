// Menus and soft-key bars as resources hold them: MENU resources with popups, items, separators
// and greyed items, and the RCDATA resource that describes a soft-key bar's buttons.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/menu_resources.h"

namespace platform::windows {

struct MenuItem {
  std::u16string text;
  uint32_t id = 0;
  bool separator = false;
  bool grayed = false;
  std::unique_ptr<Menu> popup;  // a popup item's own items
};

struct Menu {
  std::vector<MenuItem> items;
};

// nullptr when the data is cut short or malformed.
std::unique_ptr<Menu> ParseMenu(std::span<const uint8_t> data);

// The item of a command id, in popups too; nullptr when there is none.
MenuItem* FindMenuItem(Menu* menu, uint32_t id);

// One soft key of a bar: seven 16-bit fields.
struct SoftKeyButton {
  uint16_t image = 0;  // 0xFFFE: no image
  uint16_t command = 0;
  uint16_t state = 0;  // kSoftKeyEnabled
  uint16_t style = 0;  // kSoftKeyOpensMenu marks a button that opens a popup
  uint16_t labelId = 0;
  uint16_t reserved = 0;
  uint16_t popupIndex = 0;  // of the MENU resource with the bar's number; 0xFFFF: none
};

constexpr uint16_t kSoftKeyEnabled = 0x04;
constexpr uint16_t kSoftKeyOpensMenu = 0x08;

struct SoftKeyBarResource {
  uint16_t barId = 0;
  std::vector<SoftKeyButton> buttons;
};

// The bar number, the number of buttons, then the buttons; nullopt when cut short.
std::optional<SoftKeyBarResource> ParseSoftKeyBar(std::span<const uint8_t> data);

}  // namespace platform::windows
