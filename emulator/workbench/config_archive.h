// The band's files in one ZIP archive whose folders are the device's: unpacked at the root of a
// phone's store (or of an ActiveSync copy), every file lands where the phone reads it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "emulator/workbench/band_files.h"

namespace tsemu {

// The archive's name of a device path: "\Program Files\Tamsel\data.xml" is
// "Program Files/Tamsel/data.xml".
std::string ArchiveNameOf(const std::u16string& devicePath);

// The archive's bytes; nullopt, with the reason, when the library cannot make it.
std::optional<std::string> ArchiveOf(const std::vector<DeviceFile>& files, std::string& error);

}  // namespace tsemu
