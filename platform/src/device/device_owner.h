// The one owner of a device folder: the process that holds the exclusive advisory lock of the
// folder's "owner.lock", which names its process id. The kernel drops the lock when the process
// ends, however it ends, so no owner outlives its process.
#pragma once

#include <filesystem>
#include <string>

namespace platform::device::owner {

inline constexpr const char* kLockFileName = "owner.lock";

// Makes this process the folder's owner, or counts one more hold when it already is. Refused,
// with one line that names the owner's process id and what to do, while another process owns it.
bool Hold(const std::filesystem::path& folder, std::string* error);
// Whether this process owns the folder.
bool IsHeld(const std::filesystem::path& folder);
// Gives back one hold; the last one ends the ownership.
void Release(const std::filesystem::path& folder);
// After the two folders changed places on the host, each lock belongs to the other name.
void SwapHolds(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace platform::device::owner
