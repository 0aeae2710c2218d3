// The menus of soft-key bars: greying and enabling their items. What MENU resources and soft-key
// bar resources hold is read on the host side (platform/host/menu_resources.h).
#pragma once

#include <cstdint>

#include "platform/windows.h"

namespace platform::windows {

// EnableMenuItem flags: the item is a command id (searched in popups too) or a position.
constexpr uint32_t MF_BYCOMMAND = 0x0000;
constexpr uint32_t MF_BYPOSITION = 0x0400;
constexpr uint32_t MF_ENABLED = 0x0000;
constexpr uint32_t MF_GRAYED = 0x0001;
constexpr uint32_t MF_DISABLED = 0x0002;
// Greys or enables an item and gives its previous state (MF_GRAYED or MF_ENABLED); -1 when the
// menu has no such item.
int32_t EnableMenuItem(Menu* menu, uint32_t item, uint32_t flags);

}  // namespace platform::windows
