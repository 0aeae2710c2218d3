// Whole-file reads and crash-safe replacement of host files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::host {

bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes);

enum class Replacement {
  kFailed,        // the target is as it was and the temporary file is gone
  kDone,          // the target holds the bytes, and the folder was flushed
  kNotConfirmed,  // the target holds the bytes, but the folder's flush failed
};

// Writes bytes to a temporary file in temporaryFolder (on the target's file system; the target's
// own folder when none is given), flushes it, renames it over the target and flushes the target's
// folder. errno tells why when the result is not kDone.
Replacement ReplaceWholeFile(const std::filesystem::path& target, std::string_view bytes,
                             const std::filesystem::path& temporaryFolder = {});

// Temporary files of ReplaceWholeFile start with this name.
constexpr std::string_view kReplacePrefix = ".ts-replace-";
bool IsReplaceLeftover(std::string_view fileName);

// Removes the temporary files that replacements cut short by a crash left in folder (not in the
// folders below it). A replacement still at work holds a lock on its file, which keeps it.
void RemoveReplaceLeftovers(const std::filesystem::path& folder);

}  // namespace platform::host
