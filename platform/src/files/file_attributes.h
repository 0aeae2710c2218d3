// The hidden, read-only and system bits of device files. Host file systems have no such bits, so
// the device keeps them in registry.db, one row per file under its folded device path.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace platform::attributes {

// The bits the device keeps for a file (0 when none are set).
uint32_t Stored(std::u16string_view foldedPath);
// Stores the bits; 0 removes the row.
bool Store(std::u16string_view foldedPath, uint32_t bits);
void Forget(std::u16string_view foldedPath);
// The stored bits of every entry directly inside a folder, by folded name.
std::map<std::u16string, uint32_t> StoredInFolder(std::u16string_view foldedFolder);

}  // namespace platform::attributes
