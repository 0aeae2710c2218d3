// The About box: the product's name, version and support contacts.
#pragma once

#include "platform/windows.h"

namespace ts {

// Closes on its soft key and on any key that reaches it.
void ShowAboutBox(platform::windows::Window* owner);

}  // namespace ts
