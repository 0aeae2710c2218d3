// The device's free-space figure: each volume has a fixed size and its files use whole KB. The
// figure is computed from the files on every call, so it follows every write and removal.
#include <system_error>

#include "device/device_paths.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/host/device.h"
#include "platform/text.h"

namespace platform::files {

namespace {

constexpr uint64_t kBytesPerKB = 1024;

// KB taken by the files below root, leaving out the folder skip (the card inside the main store).
uint64_t UsedKB(const std::filesystem::path& root, const std::filesystem::path& skip) {
  uint64_t used = 0;
  std::error_code ec;
  std::filesystem::recursive_directory_iterator it(
      root, std::filesystem::directory_options::skip_permission_denied, ec);
  for (const std::filesystem::recursive_directory_iterator end; !ec && it != end;
       it.increment(ec)) {
    if (it->path() == skip) {
      it.disable_recursion_pending();
      continue;
    }
    std::error_code entryError;
    if (!it->is_regular_file(entryError)) continue;
    const uint64_t size = it->file_size(entryError);
    if (!entryError) used += (size + kBytesPerKB - 1) / kBytesPerKB;
  }
  return used;
}

uint64_t FreeOf(uint64_t sizeKB, uint64_t usedKB) { return sizeKB > usedKB ? sizeKB - usedKB : 0; }

}  // namespace

bool GetFreeSpaceKB(std::u16string_view path, uint64_t& freeKB) {
  const auto target = paths::Resolve(path);
  const auto card = paths::Resolve(device::kStorageCard);
  if (!target || !card) return false;
  const device::Config& config = device::Current();
  const bool onCard =
      !target->names.empty() && text::EqualNoCase(target->names.front(), card->names.front());
  if (onCard) {
    freeKB = config.cardInserted ? FreeOf(config.cardSizeKB, UsedKB(card->host, {})) : 0;
  } else {
    const auto root = paths::Resolve(u"\\");
    freeKB = FreeOf(config.storeSizeKB, UsedKB(root->host, card->host));
  }
  return true;
}

}  // namespace platform::files
