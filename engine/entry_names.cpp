/*
 * Names entries and records, with the shell's display name for files and folders and the caption
 * for plugin commands. An entry keeps its name, and its named flag is set even when none was
 * found, so EntryName does not ask again. GetShortcutDisplayName works from a record alone and
 * needs no entry.
 */
#include "engine/entry_names.h"

#include <utility>

#include "engine/commands.h"
#include "model/plugin_command.h"
#include "platform/shell.h"

namespace ts {

bool NamesFiles(const CShortcutInfo& record) {
  return record.kind == kShortcutFile || record.kind == kShortcutDir;
}

void ResolveEntryName(CShortcutEntry& entry) {
  entry.named = true;
  if (!entry.name.empty()) return;
  const CShortcutInfo& record = *entry.record;
  if (NamesFiles(record)) {
    std::u16string shown;
    if (!entry.path.empty() && platform::shell::GetDisplayName(entry.path, shown)) {
      entry.name = shown;
    }
  } else if (record.kind == kShortcutCmd && record.command) {
    entry.name = record.command->caption;
  }
}

const std::u16string& EntryName(CShortcutEntry& entry) {
  if (!entry.named) ResolveEntryName(entry);
  return entry.name;
}

// An entry that already has a name keeps it, as in the overload without find data.
void ResolveEntryName(CShortcutEntry& entry, const platform::files::FindData& found) {
  entry.named = true;
  if (!entry.name.empty() || !NamesFiles(*entry.record) || entry.path.empty()) return;
  std::u16string shown;
  if (platform::shell::GetDisplayName(entry.path, found, shown)) entry.name = std::move(shown);
}

bool GetShortcutDisplayName(CShortcutInfo& record, std::u16string& name, size_t capacity) {
  name.clear();
  if (NamesFiles(record)) {
    if (!record.target.empty()) platform::shell::GetDisplayName(record.target, name);
  } else if (record.kind == kShortcutCmd) {
    record.command = FindCommand(record.target);
    if (record.command) name = record.command->caption;
  }
  // The capacity counts a terminator: with 5, a name of 9 characters is cut to 4. Zero is handled
  // apart, since capacity - 1 would wrap round to the largest size_t.
  if (capacity == 0) {
    name.clear();
  } else if (name.size() > capacity - 1) {
    name.resize(capacity - 1);
  }
  return !name.empty();
}

}  // namespace ts
