#include "model/shortcut_entry.h"

#include "model/owned_list.h"
#include "model/shortcut_info.h"
#include "model/tab.h"

namespace ts {

CShortcutEntry::CShortcutEntry(CShortcutInfo& record) : group(record.group), record(&record) {}

void ClearEntries(CShortcutInfo& record) {
  while (record.entries.Count() > 0) {
    std::unique_ptr<CShortcutEntry> entry = TakeItem(record.entries, record.entries.Count() - 1);
    record.group->entries.Remove(entry.get());
  }
  record.freeSpaceStamp = 0;
  record.built = false;
}

}  // namespace ts
