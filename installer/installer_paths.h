// Where the installer finds the plugin library and puts the generated scheme.
#pragma once

#include <string>

#include "platform/modules.h"

namespace ts {

struct InstallerPaths {
  // TamselShortcut.dll in the installer's own folder: the two are installed side by side.
  std::u16string pluginPath;
  // The user's schemes: the application-data folder's "Home\", ending with "\".
  std::u16string homeFolder;
  // TShortcut.home.xml in the home folder.
  std::u16string generatedSchemePath;
};

InstallerPaths MakeInstallerPaths(platform::modules::Module* installer);

}  // namespace ts
