// A module read as data: its resource bytes found in the file through the dynamic symbol table,
// without mapping its code, resolving its imports or calling its entry point. Reading a program's
// icon this way costs a read of a small file instead of a load of the program.
#include <elf.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "modules/module_table.h"
#include "paths/device_paths.h"
#include "platform/files.h"

namespace platform::modules {

namespace {

// A little-endian 64-bit ELF image held in memory; every read is checked against its size.
class ElfImage {
 public:
  explicit ElfImage(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  // The bytes of a dynamic symbol's object, up to `size`, or an empty span.
  std::optional<std::span<const uint8_t>> Object(std::string_view name) const {
    Elf64_Ehdr header;
    if (!Read(0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr)) {
      return std::nullopt;
    }
    for (uint16_t i = 0; i < header.e_shnum; ++i) {
      Elf64_Shdr table;
      if (!Section(header, i, table) || table.sh_type != SHT_DYNSYM) continue;
      Elf64_Shdr names;
      if (!Section(header, table.sh_link, names)) return std::nullopt;
      return Find(header, table, names, name);
    }
    return std::nullopt;
  }

 private:
  template <class T>
  bool Read(uint64_t offset, T& value) const {
    if (offset > bytes_.size() || bytes_.size() - offset < sizeof(T)) return false;
    std::memcpy(&value, bytes_.data() + offset, sizeof(T));
    return true;
  }

  bool Section(const Elf64_Ehdr& header, uint32_t index, Elf64_Shdr& section) const {
    return index < header.e_shnum &&
           Read(header.e_shoff + uint64_t{index} * sizeof(section), section);
  }

  std::optional<std::span<const uint8_t>> Find(const Elf64_Ehdr& header, const Elf64_Shdr& table,
                                               const Elf64_Shdr& names,
                                               std::string_view name) const {
    for (uint64_t offset = 0; offset + sizeof(Elf64_Sym) <= table.sh_size;
         offset += sizeof(Elf64_Sym)) {
      Elf64_Sym symbol;
      if (!Read(table.sh_offset + offset, symbol)) return std::nullopt;
      if (symbol.st_shndx == SHN_UNDEF || !NameIs(names, symbol.st_name, name)) continue;
      Elf64_Shdr home;
      if (!Section(header, symbol.st_shndx, home) || home.sh_type == SHT_NOBITS ||
          symbol.st_value < home.sh_addr || symbol.st_value - home.sh_addr > home.sh_size ||
          home.sh_size - (symbol.st_value - home.sh_addr) < symbol.st_size) {
        return std::nullopt;
      }
      const uint64_t start = home.sh_offset + (symbol.st_value - home.sh_addr);
      if (start > bytes_.size() || bytes_.size() - start < symbol.st_size) return std::nullopt;
      return bytes_.subspan(start, symbol.st_size);
    }
    return std::nullopt;
  }

  bool NameIs(const Elf64_Shdr& names, uint32_t at, std::string_view name) const {
    if (at > names.sh_size || names.sh_size - at <= name.size()) return false;
    const uint64_t start = names.sh_offset + at;
    if (start > bytes_.size() || bytes_.size() - start <= name.size()) return false;
    return std::memcmp(bytes_.data() + start, name.data(), name.size()) == 0 &&
           bytes_[start + name.size()] == 0;
  }

  std::span<const uint8_t> bytes_;
};

std::span<const uint8_t> ResourceBytes(std::span<const uint8_t> file) {
  const ElfImage image(file);
  const auto data = image.Object("TsResourceData");
  const auto size = image.Object("TsResourceSize");
  if (!data || !size || size->size() != sizeof(uint32_t)) return {};
  uint32_t length = 0;
  std::memcpy(&length, size->data(), sizeof(length));
  return data->first(std::min<size_t>(length, data->size()));
}

}  // namespace

std::unique_ptr<Module> ReadAsData(std::u16string_view devicePath) {
  const auto file = paths::Resolve(devicePath);
  std::string bytes;
  if (!file || !files::ReadFile(devicePath, bytes)) return nullptr;
  auto module = std::make_unique<Module>();
  const std::span<const uint8_t> resources =
      ResourceBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  module->image.assign(resources.begin(), resources.end());
  module->devicePath = paths::Join(file->names);
  module->resources = IndexResources(module->image);
  return module;
}

}  // namespace platform::modules
