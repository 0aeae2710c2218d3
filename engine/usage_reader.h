// Reads the usage figures of the many entries of a folder with two registry queries: the values
// of the two usage keys are read once, and each entry's figures are looked up among them. The
// figures read are the same as LoadUsage reads one entry at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "model/placeholders.h"
#include "model/shortcut_entry.h"

namespace ts {

class UsageReader {
 public:
  UsageReader();

  // As LoadUsage: an entry without a name or a path keeps its figures.
  void Load(CShortcutEntry& entry) const;

 private:
  // The REG_DWORD values of one usage key, read in one query, by their names in upper case (the
  // registry compares names without regard to case, as the device's upper-casing does).
  struct Figures {
    explicit Figures(std::u16string_view subKey);
    // Leaves the number as it was unless the key holds a REG_DWORD value of that name.
    void Read(const std::u16string& upper, uint32_t& number) const;

    std::unordered_map<std::u16string, uint32_t> numbers;
  };

  Figures counts_;
  Figures times_;
};

}  // namespace ts
