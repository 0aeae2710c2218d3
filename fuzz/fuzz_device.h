// The device every fuzz target works on: a fresh one in a temporary folder, opened once per run
// and removed when the run ends.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/device.h"
#include "tests/support/temp_folder.h"

namespace tsfuzz {

inline const std::filesystem::path& DeviceFolder() {
  static const std::filesystem::path folder = [] {
    const std::optional<std::filesystem::path> folder = tstest::MakeTempFolder("tsfuzz");
    if (!folder) abort();
    std::string error;
    if (!platform::device::Create(*folder, platform::device::StockConfig(), true, &error) ||
        !platform::device::Open(*folder, &error)) {
      abort();
    }
    atexit([] {
      platform::device::Close();
      std::error_code ec;
      std::filesystem::remove_all(DeviceFolder(), ec);
    });
    return *folder;
  }();
  return folder;
}

// Puts bytes into a device file the quick way: a fuzz run writes thousands of files a second and
// needs none of them to survive a crash.
inline void PutFile(std::u16string_view devicePath, std::string_view bytes) {
  DeviceFolder();
  const auto host = platform::device::HostPath(devicePath);
  if (!host) abort();
  std::ofstream(*host, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

}  // namespace tsfuzz
