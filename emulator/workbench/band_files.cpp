/*
 * Reads the band's files from the device into memory. ReadBandFiles walks the XML files of the
 * band's folder, has Add read each one, and puts the scheme last if it exists.
 */
#include "emulator/workbench/band_files.h"

#include "emulator/device/band_setup.h"
#include "platform/files.h"
#include "platform/text.h"

namespace tsemu {

namespace {

bool Add(std::u16string path, std::vector<DeviceFile>& files, std::string& error) {
  DeviceFile file{std::move(path), {}};
  if (!platform::files::ReadFile(file.path, file.bytes)) {
    error = "cannot read " + platform::text::ToUtf8(file.path);
    return false;
  }
  files.push_back(std::move(file));
  return true;
}

}  // namespace

bool ReadBandFiles(std::vector<DeviceFile>& files, std::string& error) {
  files.clear();
  const std::u16string folder(kBandFolder);
  platform::files::FindData found;
  // `found` already holds the first match when the body runs, so Next comes at the end of each
  // turn.
  for (auto finder = platform::files::Finder::First(folder + u"\\*.xml", found); finder;) {
    if (!(found.attributes & platform::files::kAttrDirectory) &&
        !Add(folder + u'\\' + found.name, files, error)) {
      // The files read before the failure stay in the list, which is then incomplete.
      return false;
    }
    if (!finder->Next(found)) break;
  }
  if (platform::files::GetAttributes(kBandSchemePath) == platform::files::kInvalidAttributes) {
    return true;
  }
  return Add(std::u16string(kBandSchemePath), files, error);
}

}  // namespace tsemu
