#include "engine/notifiers.h"

#include "model/home_data.h"

namespace ts {

namespace {

// The list is read again after every call, since a notifier may change it (or release the home
// data) while it is being told.
template <class Notify>
void NotifyAll(Notify notify) {
  for (int32_t i = 0; HomeData() && i < HomeData()->notifiers.Count(); ++i) {
    if (CHomeNotifier* notifier = HomeData()->notifiers.Get(i)) notify(*notifier);
  }
}

}  // namespace

int32_t RegisterNotifier(CHomeNotifier& notifier) {
  CHomeData* home = HomeData();
  return home ? home->notifiers.Add(&notifier) : -1;
}

void UnregisterNotifier(CHomeNotifier& notifier) {
  if (CHomeData* home = HomeData()) home->notifiers.Remove(&notifier);
}

void BroadcastSelectionChange(CTabSet& set, uint32_t flag) {
  NotifyAll([&](CHomeNotifier& notifier) { notifier.OnSelectionChange(set, flag); });
}

void BroadcastGroupChange(CTabSet& set, bool layoutChanged) {
  NotifyAll([&](CHomeNotifier& notifier) { notifier.OnGroupChange(set, layoutChanged); });
}

void BroadcastRefreshedData(CTabSet& set) {
  NotifyAll([&](CHomeNotifier& notifier) { notifier.OnDataChange(set); });
}

}  // namespace ts
