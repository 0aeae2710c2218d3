// A fresh device in a temporary folder, open for as long as the object lives: the device of the
// tests and of the benchmarks. A device that cannot be made or opened throws.
#pragma once

#include <filesystem>
#include <string>

#include "platform/host/device.h"

namespace tstest {

class TempDevice {
 public:
  explicit TempDevice(const platform::device::Config& config = platform::device::StockConfig());
  ~TempDevice();
  TempDevice(const TempDevice&) = delete;
  TempDevice& operator=(const TempDevice&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  // Host path of a device path, creating nothing.
  std::filesystem::path Host(std::u16string_view devicePath) const;
  // Writes a device file (parent folders created) with the given content.
  void WriteFile(std::u16string_view devicePath, std::string_view content) const;
  void MakeFolder(std::u16string_view devicePath) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace tstest
