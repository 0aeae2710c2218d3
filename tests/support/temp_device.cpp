/*
 * Makes a device in a new temporary folder, opens it, and closes and deletes it when the object
 * goes. Device paths are turned into host paths by the open device, so Host, WriteFile and
 * MakeFolder all depend on the constructor having succeeded.
 */
#include "support/temp_device.h"

#include <unistd.h>

#include <fstream>
#include <optional>
#include <stdexcept>

#include "platform/host/device.h"
#include "platform/text.h"
#include "support/temp_folder.h"

namespace tstest {

namespace {
std::filesystem::path MakeDeviceFolder() {
  std::optional<std::filesystem::path> folder = MakeTempFolder("tsdevice");
  if (!folder) throw std::runtime_error("no temporary folder");
  return *folder;
}
}  // namespace

TempDevice::TempDevice(const platform::device::Config& config) : folder_(MakeDeviceFolder()) {
  std::string error;
  // Open runs only if Create succeeded, so error holds the message of the step that failed.
  if (!platform::device::Create(folder_, config, true, &error) ||
      !platform::device::Open(folder_, &error)) {
    // No destructor runs for an object whose constructor throws.
    std::error_code ec;
    // The error_code form does not throw for a file system error, so the failure reported below is
    // the device's own.
    std::filesystem::remove_all(folder_, ec);
    throw std::runtime_error("temporary device: " + error);
  }
}

TempDevice::~TempDevice() {
  platform::device::Close();
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

std::filesystem::path TempDevice::Host(std::u16string_view devicePath) const {
  auto host = platform::device::HostPath(devicePath);
  if (!host) throw std::runtime_error("refused device path " + platform::text::ToUtf8(devicePath));
  return *host;
}

void TempDevice::WriteFile(std::u16string_view devicePath, std::string_view content) const {
  auto host = Host(devicePath);
  // An ofstream creates a file but not its folders, so they must exist first.
  std::filesystem::create_directories(host.parent_path());
  std::ofstream(host, std::ios::binary) << content;
}

void TempDevice::MakeFolder(std::u16string_view devicePath) const {
  std::filesystem::create_directories(Host(devicePath));
}

}  // namespace tstest
