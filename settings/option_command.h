// The "option" plugin command: it opens the settings window on the group set of the entry it was
// started from and, when the user accepts the window, puts the result into effect.
#pragma once

#include "model/shortcut_entry.h"

namespace ts {

// Keeps an "option" shortcut in some shortcut group, saves the set to its configuration file and
// tells every plugin object; a cancelled window changes nothing, neither the set nor the file.
void RunOptionCommand(CShortcutEntry& entry);

// Makes RunOptionCommand the "option" command's handler. The band never calls into the settings
// itself, so the library does this when it is loaded, before any command table exists.
void InstallOptionCommand();

}  // namespace ts
