// The store of the usage statistics: 32-bit numbers in keys below one root key of the current
// user's registry. Every read or write opens its key and closes it again; nothing is cached, so
// other processes on the device see each value as soon as it is written.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/registry.h"

namespace ts {

class CHomeRegistry {
 public:
  // The root path ends with a backslash: sub-key names are joined to it as they stand.
  explicit CHomeRegistry(std::u16string_view rootPath);

  // Opens the key below the root, creating it when missing. Nothing when the joined path is
  // longer than the device's 259 characters or the registry refuses it.
  std::optional<platform::registry::Key> OpenKey(std::u16string_view subKey) const;
  // True only for a REG_DWORD value; otherwise the number is left as it was.
  bool ReadNumber(std::u16string_view subKey, std::u16string_view valueName,
                  uint32_t& number) const;
  bool WriteNumber(std::u16string_view subKey, std::u16string_view valueName,
                   uint32_t number) const;

  struct NumberWrite {
    std::u16string_view subKey;
    std::u16string_view valueName;
    uint32_t number;
  };
  // Writes the numbers together, in one registry transaction; false when any of them is not
  // written (a joined path too long for the device, or the registry refusing the batch).
  bool WriteNumbers(std::span<const NumberWrite> writes) const;

  const std::u16string& RootPath() const { return rootPath_; }

 private:
  std::u16string rootPath_;
};

}  // namespace ts
