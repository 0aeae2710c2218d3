// Reaching into a set's groups by index: the current group, the selected entry of a group, and
// deleting a group while keeping the current index on one that is left.
#pragma once

#include <cstdint>

#include "model/shortcut_entry.h"
#include "model/tab.h"
#include "model/tab_set.h"

namespace ts {

// The group at the set's current index; null when the index lies outside the groups.
CTab* CurrentGroup(const CTabSet& set);
// The entry at the group's selected index; null when the index lies outside the entries.
CShortcutEntry* SelectedEntry(const CTab& group);
// Destroys the group at the index. A current index left past the end moves to the new last group
// (-1 when none is left).
void DeleteGroupAt(CTabSet& set, int32_t index);

}  // namespace ts
