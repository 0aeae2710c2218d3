// The order of a group's entries: configuration order (record position, then folder scan order),
// or most recently used first, or most often used first, each falling back to configuration order.
#pragma once

#include <cstdint>

#include "model/shortcut_entry.h"
#include "model/tab.h"

namespace ts {

// -1 when a comes first, 1 when b does, 0 when they are equal; mode is a group's sort mode.
int CompareEntries(const CShortcutEntry& a, const CShortcutEntry& b, int32_t mode);

// Sorts the group's entries by its effective mode. With keepSelection the selected entry stays
// selected at its new place.
void SortGroup(CTab& group, bool keepSelection);

}  // namespace ts
