#include "engine/ordering.h"

#include <algorithm>

#include "engine/set_groups.h"
#include "model/shortcut_info.h"

namespace ts {

namespace {

// The one that is greater comes first.
int Descending(int32_t a, int32_t b) { return a > b ? -1 : a < b ? 1 : 0; }
int Ascending(int32_t a, int32_t b) { return -Descending(a, b); }

}  // namespace

int CompareEntries(const CShortcutEntry& a, const CShortcutEntry& b, int32_t mode) {
  int order = 0;
  if (mode == kSortFrequency) {
    order = Descending(a.clickCount, b.clickCount);
  } else if (mode == kSortRecent) {
    // Compared as signed numbers, as the figures always were.
    order = Descending(static_cast<int32_t>(a.lastUse), static_cast<int32_t>(b.lastUse));
  }
  // Equal figures fall back to configuration order: positions 2 and 0 give 1, so b comes first.
  // Entries of one record share its position, and their scan index decides.
  if (order == 0) order = Ascending(a.record->position, b.record->position);
  if (order == 0) order = Ascending(a.expansionIndex, b.expansionIndex);
  return order;
}

void SortGroup(CTab& group, bool keepSelection) {
  const CShortcutEntry* selected = SelectedEntry(group);
  const int32_t mode = group.EffectiveSort();
  const auto compare = [mode](const CShortcutEntry* a, const CShortcutEntry* b) {
    return CompareEntries(*a, *b, mode);
  };
  // The order is total, so a list already in it stays as it is: a group whose shortcuts were
  // never started is built in its order, and one pass settles that.
  const bool sorted = std::is_sorted(
      group.entries.begin(), group.entries.end(),
      [&](const CShortcutEntry* a, const CShortcutEntry* b) { return compare(a, b) < 0; });
  if (!sorted) group.entries.Sort(compare);
  if (keepSelection && selected) group.selectedItem = group.entries.IndexOf(selected);
}

}  // namespace ts
