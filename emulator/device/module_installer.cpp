/*
 * Copies the files of a host folder into the open device and then registers the libraries among
 * them. InstallModules lists and sorts the files, DestinationOf picks each device path, and the
 * paths written gather in installed, which the second loop walks to call Register. The first
 * failure ends the run with a reason in error, and what was copied before it stays on the device.
 */
#include "emulator/device/module_installer.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string_view>

#include "emulator/device/band_setup.h"
#include "platform/com.h"
#include "platform/files.h"
#include "platform/home.h"
#include "platform/modules.h"
#include "platform/text.h"

namespace tsemu {

namespace {

// Files of the band's own folder; every other module is one of the phone's.
constexpr std::array<std::u16string_view, 4> kBandFiles{u"TamselShortcut.dll", u"TSConfig.exe",
                                                        u"default.xml", u"TamselShortcut.htm"};

bool IsBandFile(std::u16string_view name) {
  return std::any_of(kBandFiles.begin(), kBandFiles.end(), [&](std::u16string_view band) {
    return platform::text::EqualNoCase(band, name);
  });
}

std::u16string DestinationOf(const std::filesystem::path& file) {
  const std::u16string name = platform::text::FromUtf8(file.filename().string());
  const std::u16string folder = IsBandFile(name) ? std::u16string(kBandFolder) : u"\\Windows";
  return folder + u"\\" + name;
}

bool IsLibrary(std::u16string_view path) {
  // The length test comes first because size() - 4 would wrap around for a shorter path.
  return path.size() > 4 && platform::text::EqualNoCase(path.substr(path.size() - 4), u".dll");
}

bool CopyIntoDevice(const std::filesystem::path& from, const std::u16string& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return platform::files::ReplaceFile(to, bytes);
}

// A library without the export is no COM server and needs no registration.
bool Register(const std::u16string& library, std::string& error) {
  platform::modules::Module* module = platform::modules::Load(library);
  if (!module) {
    error = "cannot load " + platform::text::ToUtf8(library);
    return false;
  }
  auto registerServer = reinterpret_cast<DllRegisterServerFn>(
      platform::modules::GetExport(module, "DllRegisterServer"));
  // The call has to come before Free, since the export's address holds only while the library is
  // loaded.
  const HRESULT result = registerServer ? registerServer() : S_OK;
  platform::modules::Free(module);
  if (SUCCEEDED(result)) return true;
  error = "DllRegisterServer of " + platform::text::ToUtf8(library) + " failed";
  return false;
}

}  // namespace

std::filesystem::path BuiltModuleFolder() { return TS_MODULE_DIR; }

bool InstallModules(const std::filesystem::path& moduleFolder,
                    std::vector<std::u16string>& installed, std::string& error) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // With ec given, a folder that cannot be opened yields an empty range instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(moduleFolder, ec)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // Directory order is unspecified, so sorting keeps the order of copying and registration
  // repeatable.
  std::sort(files.begin(), files.end());
  platform::files::CreateDirectory(kBandFolder);
  for (const auto& file : files) {
    const std::u16string destination = DestinationOf(file);
    if (!CopyIntoDevice(file, destination)) {
      error = "cannot copy " + file.string() + " to " + platform::text::ToUtf8(destination);
      return false;
    }
    installed.push_back(destination);
  }
  // Registration waits until every file is copied, so a library can load a module that sorts after
  // it.
  for (const std::u16string& module : installed) {
    if (IsLibrary(module) && !Register(module, error)) return false;
  }
  return true;
}

}  // namespace tsemu
