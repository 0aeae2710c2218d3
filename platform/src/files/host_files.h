// Whole-file reads and crash-safe replacement of host files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::host {

bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes);

// Writes bytes to a temporary file in temporaryFolder (on the target's file system; the target's
// own folder when none is given), flushes it, renames it over the target and flushes the target's
// folder. On any failure the target is as it was, the temporary file is gone and errno tells why.
bool ReplaceWholeFile(const std::filesystem::path& target, std::string_view bytes,
                      const std::filesystem::path& temporaryFolder = {});

// Temporary files of ReplaceWholeFile start with this name.
constexpr std::string_view kReplacePrefix = ".ts-replace-";
bool IsReplaceLeftover(std::string_view fileName);

// Removes the temporary files that replacements cut short by a crash left in folder (not in the
// folders below it). A replacement still at work holds a lock on its file, which keeps it.
void RemoveReplaceLeftovers(const std::filesystem::path& folder);

}  // namespace platform::host
