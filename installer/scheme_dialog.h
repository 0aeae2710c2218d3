// The installer's one dialog: the list of schemes, Apply and Close.
#pragma once

#include <cstdint>

#include "installer/installer_run.h"

namespace ts {

// Runs the dialog modally until Apply has run or the user closed it: 1 after Apply, 2 after Close
// or Back, negative when the dialog could not run.
intptr_t RunSchemeDialog(InstallerRun& run);

}  // namespace ts
