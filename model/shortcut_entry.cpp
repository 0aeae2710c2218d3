#include "model/shortcut_entry.h"

#include <cassert>
#include <cstddef>
#include <new>
#include <vector>

#include "model/owned_list.h"
#include "model/shortcut_info.h"
#include "model/slot_pool.h"
#include "model/tab.h"

namespace ts {

namespace {

// Never destroyed, so that entries released while the module's statics go still find it. Its
// blocks go back to the heap as they empty.
SlotPool& EntryPool() {
  alignas(SlotPool) static std::byte storage[sizeof(SlotPool)];
  static SlotPool* const pool = new (storage) SlotPool(sizeof(CShortcutEntry));
  return *pool;
}

}  // namespace

void* CShortcutEntry::operator new([[maybe_unused]] size_t size) {
  assert(size == sizeof(CShortcutEntry));
  return EntryPool().Allocate();
}

void CShortcutEntry::operator delete(void* entry) noexcept { EntryPool().Release(entry); }

CShortcutEntry::CShortcutEntry(CShortcutInfo& record) : group(record.group), record(&record) {}

namespace {

// Takes the record's entries out of its group's display list in one pass: removing them one by
// one would search and shift the list once per entry, which a folder of many files cannot afford.
void DropFromGroup(const CShortcutInfo& record) {
  CList<CShortcutEntry>& shown = record.group->entries;
  std::vector<CShortcutEntry*> kept;
  kept.reserve(static_cast<size_t>(shown.Count()));
  for (int32_t i = 0; i < shown.Count(); ++i) {
    if (shown.Get(i) == nullptr || shown.Get(i)->record != &record) kept.push_back(shown.Get(i));
  }
  if (kept.size() == static_cast<size_t>(shown.Count())) return;
  shown.SetCount(0);
  for (CShortcutEntry* entry : kept) shown.Add(entry);
}

}  // namespace

void ClearEntries(CShortcutInfo& record) {
  if (record.entries.Count() > 0) DropFromGroup(record);
  DeleteItemsLastFirst(record.entries);
  record.freeSpaceStamp = 0;
  record.built = false;
}

}  // namespace ts
