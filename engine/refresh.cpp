/*
 * Brings groups up to date and tells the notifiers. RefreshGroup does the shared work of building,
 * sorting and checking the selection; the other functions choose the groups, recompute the rows
 * and broadcast where needed. RefreshGroupSet only prepares the set and broadcasts nothing itself.
 */
#include "engine/refresh.h"

#include <optional>

#include "engine/entries.h"
#include "engine/notifiers.h"
#include "engine/ordering.h"
#include "engine/row_layout.h"
#include "engine/set_groups.h"

namespace ts {

namespace {

bool CaptionBelow(const CTab* group) {
  return group && GetCaptionPosition(*group) == kAppnameBottom;
}

// What decides the band's heights: how many row instances take part, and whether a caption line
// is shown below the icons.
struct BandShape {
  int32_t rowSlots;
  bool captionBelow;

  friend bool operator==(const BandShape&, const BandShape&) = default;
};

BandShape ShapeOf(const CTabSet& set) { return {set.rowSlots, CaptionBelow(CurrentGroup(set))}; }

}  // namespace

bool RefreshGroup(CTab& group) {
  const bool hadEntries = group.entries.Count() > 0;
  bool rebuilt = false;
  GroupBuild build;
  for (int32_t i = 0; i < group.shortcuts.Count(); ++i) {
    CShortcutInfo& record = *group.shortcuts.Get(i);
    // CompareEntries falls back on these positions, so each record has its own before SortGroup
    // runs.
    record.position = i;
    if (EnsureEntries(record, build)) rebuilt = true;
  }
  SortGroup(group, hadEntries);
  // An empty group also ends with 0, so a selectedItem of 0 does not prove that an entry exists.
  if (group.selectedItem < 0 || group.selectedItem >= group.entries.Count()) {
    group.selectedItem = 0;
  }
  return rebuilt;
}

void SelectGroup(CTabSet& set, int32_t index) {
  if (index < 0 || index >= set.groups.Count() || index == set.currentGroup) return;
  // Taken before currentGroup moves, since ShapeOf reads the caption position of the current
  // group; compared afterwards, it tells the notifiers whether the layout changed.
  const BandShape before = ShapeOf(set);
  set.currentGroup = index;
  RefreshGroup(*set.groups.Get(index));
  ComputeRowCount(set);
  BroadcastGroupChange(set, ShapeOf(set) != before);
}

void RefreshSingleGroup(CTabSet& set) {
  if (set.settings.mode != kModeTabset || set.groups.Count() != 1) return;
  set.currentGroup = 0;
  // When no record was rebuilt, the rows are not recounted and no notifier is called.
  if (!RefreshGroup(*set.groups.Get(0))) return;
  const BandShape before = ShapeOf(set);
  ComputeRowCount(set);
  BroadcastGroupChange(set, ShapeOf(set) != before);
}

void RefreshGroupSet(CTabSet& set) {
  set.currentGroup = 0;
  set.listColumn = 0;
  set.selectionRow = 0;
  if (set.settings.mode == kModeTabset) {
    if (CTab* group = CurrentGroup(set)) RefreshGroup(*group);
  } else if (set.settings.mode == kModeMultiline) {
    for (CTab* group : set.groups) RefreshGroup(*group);
  }
  ComputeRowMetrics(set);
  ComputeRowCount(set);
}

// Refreshes just the current group, and does so first, so that notifiers find its entries current.
void BroadcastDataChange(CTabSet& set) {
  if (CTab* group = CurrentGroup(set)) RefreshGroup(*group);
  BroadcastRefreshedData(set);
}

}  // namespace ts
