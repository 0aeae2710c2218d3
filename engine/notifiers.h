// Change propagation: every plugin object registers itself in the home data's notifier list and
// hears of every change to any group set, synchronously and in registration order.
#pragma once

#include <cstdint>

#include "model/home_notifier.h"
#include "model/tab_set.h"

namespace ts {

// Appends the notifier and gives its index in the list; -1 while there is no home data.
int32_t RegisterNotifier(CHomeNotifier& notifier);
void UnregisterNotifier(CHomeNotifier& notifier);

// Each calls its notification on every registered notifier, from the first to the last; a
// notifier that registers or unregisters another during the call changes what is visited next.
void BroadcastSelectionChange(CTabSet& set, uint32_t flag);
void BroadcastGroupChange(CTabSet& set, bool layoutChanged);
// The data change is told once the entries are current: BroadcastDataChange refreshes them first.
void BroadcastRefreshedData(CTabSet& set);

}  // namespace ts
