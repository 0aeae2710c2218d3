// Keeping the shown groups current: rebuilding entries whose records changed, ordering them, and
// switching the current group of a set.
#pragma once

#include <cstdint>

#include "model/tab.h"
#include "model/tab_set.h"

namespace ts {

// Brings every record's entries up to date (each record's position set first), sorts the group
// keeping a selection it had, and puts a selection that lies outside the entries on the first.
// True when any record was rebuilt.
bool RefreshGroup(CTab& group);

// Makes the group at the index current, refreshes it, recounts the rows and tells every notifier,
// with layoutChanged when the row instances or the caption line below the icons changed. An index
// outside the groups, or the current one, changes nothing and tells nobody.
void SelectGroup(CTabSet& set, int32_t index);

// For a tab-strip set with a single group: refreshes that group and, when it was rebuilt, recounts
// the rows and tells every notifier. Other sets are left to the switching of groups.
void RefreshSingleGroup(CTabSet& set);

// After a set was loaded or filled by a copy: the first group current, the shown groups refreshed
// (the current one, or every one of a multiline set), the row layout computed. Tells nobody.
void RefreshGroupSet(CTabSet& set);

// Refreshes the set's current group, then tells every notifier of the changed data, so that each
// sees the edited entries.
void BroadcastDataChange(CTabSet& set);

}  // namespace ts
