// The band's files as the phone holds them: the group set files of the band's folder (data.xml
// and every other set, default.xml among them) and the home-screen scheme that TSConfig
// generated. These are what a person copies between the emulator and a real phone.
#pragma once

#include <string>
#include <vector>

namespace tsemu {

struct DeviceFile {
  std::u16string path;  // "\Program Files\Tamsel\data.xml"
  std::string bytes;
};

// The group set files in name order, then the scheme when there is one. Needs the device open.
// False, with the reason, when a file that is listed cannot be read.
bool ReadBandFiles(std::vector<DeviceFile>& files, std::string& error);

}  // namespace tsemu
