/*
 * Derives a run's file locations from two roots: the folder of the installer's own module and the
 * user's application-data folder.
 */
#include "installer/installer_paths.h"

#include "installer/scheme_list.h"
#include "platform/system.h"

namespace ts {

namespace {

std::u16string FolderOf(const std::u16string& path) {
  const size_t cut = path.find_last_of(u"\\/");
  // The separator is kept, so "\Apps\setup.exe" gives "\Apps\" and a file name can follow
  // directly; a bare name gives an empty folder.
  return cut == std::u16string::npos ? std::u16string() : path.substr(0, cut + 1);
}

}  // namespace

InstallerPaths MakeInstallerPaths(platform::modules::Module* installer) {
  InstallerPaths paths;
  paths.pluginPath = FolderOf(platform::modules::FileName(installer)) + u"TamselShortcut.dll";
  std::u16string appData;
  platform::system::GetSpecialFolder(platform::system::kCsidlAppData, appData);
  paths.homeFolder = appData + u"\\Home\\";
  paths.generatedSchemePath = paths.homeFolder + std::u16string(kGeneratedSchemeName);
  return paths;
}

}  // namespace ts
