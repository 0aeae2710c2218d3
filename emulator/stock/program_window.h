// A stock program's one window: the whole screen over the home screen, the program's name in a
// title bar across the top, its view below, and its soft-key bar with Done. Back, Home and Done
// close it, which ends the program.
#pragma once

#include <string_view>

#include "platform/modules.h"

namespace tsstock {

// False when the window could not be made.
bool OpenProgramWindow(platform::modules::Module* self, std::u16string_view commandLine);

}  // namespace tsstock
