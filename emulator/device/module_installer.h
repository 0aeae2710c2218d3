// Puts freshly built device modules into the open device and registers the COM servers among
// them, as the phone's installer would.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tsemu {

// The folder the build collects device modules in.
std::filesystem::path BuiltModuleFolder();

// Copies every file of moduleFolder into the device (the band's files to \Program Files\Tamsel\,
// stock modules to \Windows\), then calls DllRegisterServer of each copied library that has one.
// A missing folder installs nothing. The device paths written go to installed.
bool InstallModules(const std::filesystem::path& moduleFolder,
                    std::vector<std::u16string>& installed, std::string& error);

}  // namespace tsemu
