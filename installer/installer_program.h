// The installer program from start to end: one instance at a time, the scheme dialog, the
// outcome.
#pragma once

#include "platform/modules.h"

namespace ts {

// The name that keeps a second copy of the installer from running.
inline constexpr char16_t kInstallerMutexName[] = u"_TSCONFIG_MUTEX_";

// Gives the program's exit code: 1 after the dialog ran or when another copy was running (which
// is brought to the front), 0 when the dialog could not run, -1 when COM could not start.
int RunInstaller(platform::modules::Module* instance);

}  // namespace ts
