// The popup a soft key opens: a modal list of a menu's items above that soft key.
#pragma once

#include "platform/menu_resources.h"
#include "windows/window_core.h"

namespace platform::windows {

// Runs the popup until an item is picked (its command id) or the popup is closed (0).
uint32_t TrackSoftKeyMenu(Window* owner, Menu* menu, bool rightSoftKey, std::u16string_view title);

}  // namespace platform::windows
