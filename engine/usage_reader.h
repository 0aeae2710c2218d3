// Reads the usage figures of the many entries of a folder with two registry queries: the values
// of the two usage keys are read once, and each entry's figures are looked up among them. The
// figures read are the same as LoadUsage reads one entry at a time.
#pragma once

#include <bitset>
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
  // Whether figures may be kept for a file entry whose name was not looked up yet. The shell names
  // a file by its path's last name as the device spells it, without ".lnk" for a shortcut file:
  // both forms are looked for, without regard to case, as the names are kept. False means that the
  // entry has no figures whatever its name turns out to be.
  bool MayHold(const CShortcutEntry& entry) const;

 private:
  // The REG_DWORD values of one usage key, read in one query, by their names in upper case (the
  // registry compares names without regard to case, as the device's upper-casing does).
  struct Figures {
    explicit Figures(std::u16string_view subKey);
    // Leaves the number as it was unless the key holds a REG_DWORD value of that name.
    void Read(const std::u16string& upper, uint32_t& number) const;
    // A key of another length is ruled out without being made.
    bool MayHoldLength(size_t length) const { return lengths[length]; }
    bool Holds(const std::u16string& upper) const { return numbers.contains(upper); }

    std::unordered_map<std::u16string, uint32_t> numbers;
    std::bitset<kPathCapacity> lengths;  // of keys, which are shorter than a path buffer
  };

  Figures counts_;
  Figures times_;
};

}  // namespace ts
