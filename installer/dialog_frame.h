// The frame of the installer's full-screen dialog: the shell's full-screen set-up, controls scaled
// from the template's layout to the screen and lettered in the interface font, the soft-key bar
// with the Back key reported to the dialog, and message boxes from string resources.
#pragma once

#include <cstdint>

#include "platform/modules.h"
#include "platform/windows.h"

namespace ts {

// Run first on the dialog's initialisation. A soft-key bar number of 0 makes no bar.
void SetupInstallerDialog(platform::modules::Module* instance, platform::windows::Window* dialog,
                          uint32_t softKeyBarId);

// A message box with texts from string resources; a number that names no string (0) gives an
// empty text. Gives the button pressed.
int ShowResourceMessage(platform::modules::Module* instance, platform::windows::Window* owner,
                        uint32_t captionId, uint32_t textId, uint32_t flags);

}  // namespace ts
