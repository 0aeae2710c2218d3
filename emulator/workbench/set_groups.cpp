/*
 * Turns a set's XML configuration into a plain list of captions and orderings, by loading it into
 * a temporary CTabSet that is dropped once the list is built.
 */
#include "emulator/workbench/set_groups.h"

#include "emulator/device/band_setup.h"
#include "model/placeholders.h"
#include "model/tab.h"
#include "model/tab_set.h"

namespace tsemu {

namespace {

// Any sort but the two usage sorts counts as configuration order, also a kSortDefault in the set's
// own settings.
GroupOrder OrderOf(int32_t sort) {
  switch (sort) {
    case ts::kSortRecent:
      return GroupOrder::LastUse;
    case ts::kSortFrequency:
      return GroupOrder::Starts;
    default:
      return GroupOrder::Configuration;
  }
}

}  // namespace

std::vector<SetGroup> ReadSetGroups(std::u16string_view set) {
  const std::u16string folder = std::u16string(kBandFolder) + u"\\";
  ts::CTabSet loaded;
  const ts::PlaceholderTable noPlaceholders;
  if (!loaded.LoadFile(folder + std::u16string(set) + u".xml", noPlaceholders) &&
      !loaded.LoadFile(folder + u"default.xml", noPlaceholders)) {
    return {};
  }
  std::vector<SetGroup> groups;
  for (int32_t i = 0; i < loaded.groups.Count(); ++i) {
    const ts::CTab& group = *loaded.groups.Get(i);
    // With a set sort of kSortRecent, a group at kSortDefault gives LastUse, while one at
    // kSortFrequency keeps Starts.
    const int32_t sort = group.sort == ts::kSortDefault ? loaded.settings.sort : group.sort;
    groups.push_back({group.caption, OrderOf(sort)});
  }
  return groups;
}

}  // namespace tsemu
