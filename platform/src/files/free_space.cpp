// The device's free-space figure: each volume has a fixed size and its files use whole KB. What
// the files use is kept per volume (VolumeUsage), so that a question costs the same however many
// files the volume holds.
#include <mutex>

#include "files/volume_usage.h"
#include "paths/device_paths.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/host/device.h"
#include "platform/text.h"

namespace platform::files {

namespace {

struct Volumes {
  std::mutex guard;
  VolumeUsage store;  // the main store, without the card's folder
  VolumeUsage card;
};

Volumes& TheVolumes() {
  static Volumes volumes;
  return volumes;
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
  Volumes& volumes = TheVolumes();
  const std::lock_guard lock(volumes.guard);
  if (onCard) {
    freeKB =
        config.cardInserted ? FreeOf(config.cardSizeKB, volumes.card.UsedKB(card->host, {})) : 0;
  } else {
    const auto root = paths::Resolve(u"\\");
    freeKB = FreeOf(config.storeSizeKB,
                    volumes.store.UsedKB(root->host, card->host.filename().string()));
  }
  return true;
}

}  // namespace platform::files
