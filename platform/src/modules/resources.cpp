// Resources of a loaded module by type and number.
#include <algorithm>

#include "modules/module_table.h"

namespace platform::modules {

namespace {

// A STRINGTABLE block holds the 16 strings whose numbers share all but the low four bits; each
// string is a WORD count of UTF-16 units followed by those units.
constexpr uint32_t kStringsPerBlock = 16;

uint32_t BlockOf(uint32_t id) { return id / kStringsPerBlock + 1; }

// The strings of a block in order; a block cut short yields the strings that fit.
std::vector<std::u16string> StringsOf(std::span<const uint8_t> block) {
  std::vector<std::u16string> strings;
  size_t pos = 0;
  while (strings.size() < kStringsPerBlock && pos + 2 <= block.size()) {
    const size_t length = block[pos] | (block[pos + 1] << 8);
    pos += 2;
    if (pos + length * 2 > block.size()) break;
    std::u16string text(length, u'\0');
    for (size_t i = 0; i < length; ++i, pos += 2) {
      text[i] = static_cast<char16_t>(block[pos] | (block[pos + 1] << 8));
    }
    strings.push_back(std::move(text));
  }
  return strings;
}

}  // namespace

std::optional<std::span<const uint8_t>> FindResource(Module* module, ResourceType type,
                                                     uint32_t id) {
  if (!module || id > 0xFFFF) return std::nullopt;
  const auto found =
      module->resources.find({static_cast<uint16_t>(type), static_cast<uint16_t>(id)});
  if (found == module->resources.end()) return std::nullopt;
  return found->second;
}

std::u16string LoadString(Module* module, uint32_t id) {
  const auto block = FindResource(module, ResourceType::String, BlockOf(id));
  if (!block) return {};
  const auto strings = StringsOf(*block);
  const uint32_t slot = id % kStringsPerBlock;
  return slot < strings.size() ? strings[slot] : std::u16string();
}

// For string tables the numbers are those of the strings themselves (not of their blocks), and
// only strings that are present count.
std::vector<uint32_t> ResourceIds(Module* module, ResourceType type) {
  std::vector<uint32_t> ids;
  if (!module) return ids;
  for (const auto& [key, data] : module->resources) {
    if (key.first != static_cast<uint16_t>(type)) continue;
    if (type != ResourceType::String) {
      ids.push_back(key.second);
      continue;
    }
    if (key.second == 0) continue;  // no string numbers map to block 0
    const auto strings = StringsOf(data);
    const uint32_t first = (static_cast<uint32_t>(key.second) - 1) * kStringsPerBlock;
    for (uint32_t slot = 0; slot < strings.size(); ++slot) {
      if (!strings[slot].empty()) ids.push_back(first + slot);
    }
  }
  return ids;
}

}  // namespace platform::modules
