// A new, empty folder in the host's temporary folder, named "<prefix>-XXXXXX" with an ending
// that no other folder has; nullopt when none can be made. It is the folder of every temporary
// device, disk and scratch space of the tests and the fuzz targets; each of them removes it and
// meets a failure in its own way (a test throws, a fuzz target aborts).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tstest {

inline std::optional<std::filesystem::path> MakeTempFolder(std::string_view prefix) {
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::temp_directory_path(ec);
  if (ec) return std::nullopt;
  std::string pattern = (parent / (std::string(prefix) + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) return std::nullopt;
  return std::filesystem::path(pattern);
}

}  // namespace tstest
