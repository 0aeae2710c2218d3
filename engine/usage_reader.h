// Reads the usage figures of the many entries of a folder with few registry queries: the names
// that the two usage keys hold are read once, and only entries whose usage key is among them are
// looked up. The figures read are the same as LoadUsage reads one entry at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "model/shortcut_entry.h"
#include "platform/registry.h"

namespace ts {

class UsageReader {
 public:
  UsageReader();

  // As LoadUsage: an entry without a name or a path keeps its figures.
  void Load(CShortcutEntry& entry) const;

 private:
  // One usage key, opened once, with its value names in upper case (the registry compares names
  // without regard to case, as the device's upper-casing does).
  struct Figures {
    explicit Figures(std::u16string_view subKey);
    // Leaves the number as it was unless the key holds a REG_DWORD value of that name (upper is
    // the name in upper case, made once for both keys).
    void Read(std::u16string_view name, const std::u16string& upper, uint32_t& number) const;

    std::optional<platform::registry::Key> key;
    std::unordered_set<std::u16string> names;
  };

  Figures counts_;
  Figures times_;
};

}  // namespace ts
