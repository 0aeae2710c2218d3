/*
 * Bounds-checked lookups turn an index outside its list into null.
 */
#include "engine/set_groups.h"

#include "model/owned_list.h"

namespace ts {

CTab* CurrentGroup(const CTabSet& set) {
  const int32_t index = set.currentGroup;
  return index >= 0 && index < set.groups.Count() ? set.groups.Get(index) : nullptr;
}

CShortcutEntry* SelectedEntry(const CTab& group) {
  const int32_t index = group.selectedItem;
  return index >= 0 && index < group.entries.Count() ? group.entries.Get(index) : nullptr;
}

void DeleteGroupAt(CTabSet& set, int32_t index) {
  TakeItem(set.groups, index);
  // With three groups and index 2 current, a deletion leaves two and the index becomes 1; deleting
  // the sole group gives 0 - 1 = -1.
  if (set.currentGroup >= set.groups.Count()) set.currentGroup = set.groups.Count() - 1;
}

}  // namespace ts
