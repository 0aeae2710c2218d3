// Icons from a module's resources: a GROUP_ICON directory lists the sizes of one icon, each size
// an ICON resource of its own.
#include <optional>
#include <vector>

#include "platform/host/icons.h"
#include "platform/icons.h"
#include "platform/text.h"

namespace platform::icons {

namespace {

constexpr size_t kDirectoryHeaderSize = 6;
constexpr size_t kDirectoryEntrySize = 14;
constexpr uint16_t kIconDirectoryType = 1;

struct GroupEntry {
  int width = 0;
  int height = 0;
  int bitCount = 0;
  uint16_t iconId = 0;

  int Side() const { return width > height ? width : height; }
};

uint16_t ReadU16(std::span<const uint8_t> data, size_t at) {
  return static_cast<uint16_t>(data[at] | data[at + 1] << 8);
}

// A width or height byte of 0 stands for 256 pixels.
int Dimension(uint8_t stored) { return stored ? stored : 256; }

std::vector<GroupEntry> ParseGroup(std::span<const uint8_t> data) {
  std::vector<GroupEntry> entries;
  if (data.size() < kDirectoryHeaderSize || ReadU16(data, 2) != kIconDirectoryType) return entries;
  size_t count = ReadU16(data, 4);
  if (data.size() < kDirectoryHeaderSize + count * kDirectoryEntrySize) return entries;
  for (size_t i = 0; i < count; ++i) {
    size_t at = kDirectoryHeaderSize + i * kDirectoryEntrySize;
    entries.push_back({Dimension(data[at]), Dimension(data[at + 1]), ReadU16(data, at + 6),
                       ReadU16(data, at + 12)});
  }
  return entries;
}

// Whether a is a better image than b for the size: the exact size first, else the closest larger,
// else the largest; at equal sides the deeper colours.
bool Better(const GroupEntry& a, const GroupEntry& b, int size) {
  auto rank = [size](const GroupEntry& e) {
    if (e.Side() == size) return 0;
    return e.Side() > size ? 1 : 2;
  };
  if (rank(a) != rank(b)) return rank(a) < rank(b);
  if (a.Side() != b.Side()) {
    return rank(a) == 1 ? a.Side() < b.Side() : a.Side() > b.Side();
  }
  return a.bitCount > b.bitCount;
}

std::optional<GroupEntry> PickEntry(const std::vector<GroupEntry>& entries, int size) {
  std::optional<GroupEntry> best;
  for (const GroupEntry& entry : entries) {
    if (!best || Better(entry, *best, size)) best = entry;
  }
  return best;
}

}  // namespace

Icon LoadModuleIcon(modules::Module* module, uint32_t id, int size) {
  if (!module || size <= 0) return Icon();
  auto group = modules::FindResource(module, modules::ResourceType::GroupIcon, id);
  if (!group) return Icon();
  std::optional<GroupEntry> entry = PickEntry(ParseGroup(*group), size);
  if (!entry) return Icon();
  auto image = modules::FindResource(module, modules::ResourceType::Icon, entry->iconId);
  if (!image) return Icon();
  Icon icon = DecodeIconImage(*image);
  if (!icon) return icon;
  icon.SetSource(modules::FileName(module) + u"," + text::FromUtf8(std::to_string(id)));
  if (icon.Width() != size || icon.Height() != size) return icon.Scaled(size, size);
  return icon;
}

}  // namespace platform::icons
