// Whole-file reads and crash-safe replacement of host files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::host {

bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes);

// Writes bytes to a temporary file in the target's folder, flushes it, renames it over the
// target and flushes the folder. On any failure the target is as it was, the temporary file is
// gone and errno tells why.
bool ReplaceWholeFile(const std::filesystem::path& target, std::string_view bytes);

}  // namespace platform::host
