// Device path syntax and its mapping onto a host folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::paths {

// The names of an absolute device path ("\Windows\calc.exe" -> Windows, calc.exe; "\" -> none).
// nullopt for anything the device would not accept as a path: longer than 259 characters, not
// starting with "\", an empty, "." or ".." name, or a character that no device name may hold.
std::optional<std::vector<std::u16string>> Split(std::u16string_view devicePath);

// The device's name of a host folder entry; nullopt when the device cannot hold it: bytes that
// are no UTF-8 text, or a character that no device name may hold ("\" among them). Such entries
// are never listed, and no device name reaches them.
std::optional<std::u16string> DeviceNameOf(const std::filesystem::path& hostName);

// "\" followed by the names joined with "\" ("\" for none).
std::u16string Join(const std::vector<std::u16string>& names);

// Host path of the names under root. Each name that exists on the host is taken as spelt there,
// found without regard to case; the first missing one and all after it are kept as given.
std::filesystem::path MapUnder(const std::filesystem::path& root,
                               const std::vector<std::u16string>& names);

// Whether host, a path under root, stays under root when the host follows the links on its way:
// false for a link that leads out of root, or to nothing that can be told. Names that do not exist
// lead nowhere.
bool StaysUnder(const std::filesystem::path& root, const std::filesystem::path& host);

// A row key that every spelling of the same device path shares.
std::u16string FoldedKey(const std::vector<std::u16string>& names);

}  // namespace platform::paths

namespace platform::paths {

// A device path of the open device, checked and mapped.
struct Resolved {
  std::vector<std::u16string> names;
  std::u16string key;  // FoldedKey of the names
  std::filesystem::path host;
};
// nullopt when no device is open or the path is refused.
std::optional<Resolved> Resolve(std::u16string_view devicePath);

}  // namespace platform::paths
