// The .res layout: a sequence of entries, each a header followed by its data. A header holds
// DataSize and HeaderSize (DWORDs), the TYPE and NAME (each 0xFFFF and a WORD number, or a
// zero-terminated UTF-16 text), padding to a DWORD boundary, then DataVersion (DWORD),
// MemoryFlags and LanguageId (WORDs), Version and Characteristics (DWORDs). The data starts
// HeaderSize bytes into the entry and is padded to a DWORD boundary. The first entry is an empty
// one that only marks the format.
#include "modules/resource_index.h"

#include <optional>

namespace platform::modules {

namespace {

constexpr uint16_t kNumberMark = 0xFFFF;

size_t AlignToDword(size_t offset) { return (offset + 3) & ~size_t{3}; }

// Reads little-endian values at an offset within the entry, failing past its end.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  std::optional<uint32_t> Dword(size_t at) const {
    if (at + 4 > bytes_.size()) return std::nullopt;
    return bytes_[at] | (bytes_[at + 1] << 8) | (bytes_[at + 2] << 16) |
           (static_cast<uint32_t>(bytes_[at + 3]) << 24);
  }
  std::optional<uint16_t> Word(size_t at) const {
    if (at + 2 > bytes_.size()) return std::nullopt;
    return static_cast<uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
  }

 private:
  std::span<const uint8_t> bytes_;
};

// A TYPE or NAME field: its number (nullopt for a text) and where the field ends.
struct NameField {
  std::optional<uint16_t> number;
  size_t end;
};

std::optional<NameField> ReadNameField(const Reader& reader, size_t at, size_t limit) {
  const auto first = reader.Word(at);
  if (!first || at + 2 > limit) return std::nullopt;
  if (*first == kNumberMark) {
    const auto number = reader.Word(at + 2);
    if (!number || at + 4 > limit) return std::nullopt;
    return NameField{*number, at + 4};
  }
  for (size_t pos = at; pos + 2 <= limit; pos += 2) {
    if (reader.Word(pos) == 0) return NameField{std::nullopt, pos + 2};
  }
  return std::nullopt;
}

}  // namespace

ResourceIndex IndexResources(std::span<const uint8_t> res) {
  ResourceIndex index;
  const Reader reader(res);
  size_t entry = 0;
  while (entry + 8 <= res.size()) {
    const uint32_t dataSize = *reader.Dword(entry);
    const uint32_t headerSize = *reader.Dword(entry + 4);
    const size_t headerEnd = entry + headerSize;
    if (headerSize < 8 || headerEnd > res.size() || dataSize > res.size() - headerEnd) break;
    const auto type = ReadNameField(reader, entry + 8, headerEnd);
    const auto name = type ? ReadNameField(reader, type->end, headerEnd) : std::nullopt;
    if (!name) break;
    if (type->number && name->number && *type->number != 0) {
      index.try_emplace({*type->number, *name->number}, res.subspan(headerEnd, dataSize));
    }
    entry = AlignToDword(headerEnd + dataSize);
  }
  return index;
}

}  // namespace platform::modules
