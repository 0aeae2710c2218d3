// What one run of the installer sets up when it starts and keeps until it ends.
#pragma once

#include <string>

#include "installer/installer_paths.h"
#include "installer/scheme_activation.h"
#include "installer/scheme_list.h"
#include "platform/modules.h"

namespace ts {

struct InstallerRun {
  platform::modules::Module* instance = nullptr;  // for the resources
  // The dialog's title, by which a second start finds the running one.
  std::u16string title;
  InstallerPaths paths;
  SchemeList schemes;
  SchemeActivation activation;
};

}  // namespace ts
