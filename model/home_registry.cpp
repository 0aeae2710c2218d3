/*
 * Joins sub-key names to a fixed root path and reads or writes 32-bit values there under the
 * current user. Single reads and writes go through OpenKey, while WriteNumbers passes full paths
 * to one SetValues call.
 */
#include "model/home_registry.h"

#include <vector>

#include "model/placeholders.h"

namespace ts {

using platform::registry::Key;
using platform::registry::Root;
using platform::registry::Status;

CHomeRegistry::CHomeRegistry(std::u16string_view rootPath) : rootPath_(rootPath) {}

std::optional<Key> CHomeRegistry::OpenKey(std::u16string_view subKey) const {
  std::u16string path = rootPath_ + std::u16string(subKey);
  if (path.size() >= kPathCapacity) return std::nullopt;
  return Key::Create(Root::CurrentUser, path);
}

bool CHomeRegistry::ReadNumber(std::u16string_view subKey, std::u16string_view valueName,
                               uint32_t& number) const {
  std::optional<Key> key = OpenKey(subKey);
  // Reading into a local keeps the caller's number untouched on failure.
  uint32_t stored = 0;
  if (!key || key->GetDword(valueName, stored) != Status::Ok) return false;
  number = stored;
  return true;
}

bool CHomeRegistry::WriteNumbers(std::span<const NumberWrite> writes) const {
  std::vector<std::u16string> paths;
  // Reserving up front keeps each path string at its address while more are added, so a view of an
  // earlier path stays valid.
  paths.reserve(writes.size());
  std::vector<platform::registry::ValueWrite> batch;
  batch.reserve(writes.size());
  bool all = true;
  for (const NumberWrite& write : writes) {
    std::u16string& path = paths.emplace_back(rootPath_);
    path.append(write.subKey);
    if (path.size() >= kPathCapacity) {
      // An overlong path is left out but the rest are still written, and the result is false.
      all = false;
      continue;
    }
    batch.push_back(platform::registry::ValueWrite::Dword(path, write.valueName, write.number));
  }
  // With nothing to write the result is true; when every path was too long it is false.
  if (batch.empty()) return all;
  return platform::registry::SetValues(Root::CurrentUser, batch) == Status::Ok && all;
}

bool CHomeRegistry::WriteNumber(std::u16string_view subKey, std::u16string_view valueName,
                                uint32_t number) const {
  std::optional<Key> key = OpenKey(subKey);
  return key && key->SetDword(valueName, number) == Status::Ok;
}

}  // namespace ts
