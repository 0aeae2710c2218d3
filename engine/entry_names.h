// The names the band and the settings lists show for entries and records.
#pragma once

#include <string>

#include "engine/path_length.h"
#include "model/shortcut_entry.h"
#include "model/shortcut_info.h"
#include "platform/files.h"

namespace ts {

// Fills an empty name: the shell's display name of a file or folder entry's path, the caption of a
// command entry's command. Left empty when there is none.
void ResolveEntryName(CShortcutEntry& entry);
// The entry's name; one made without being named is named the first time it is asked for.
const std::u16string& EntryName(CShortcutEntry& entry);
// Whether a record's single entry is named from its file.
bool NamesFiles(const CShortcutInfo& record);
// The same for a folder entry, from the find data of the search that listed its file: the name the
// path would give, without looking the path up again.
void ResolveEntryName(CShortcutEntry& entry, const platform::files::FindData& found);

// The name the settings lists show for a record, at most capacity - 1 characters: the shell's
// display name of a file or folder target, or the caption of the command a command target names
// (which also becomes the record's command). Empty for other kinds; true when not empty.
bool GetShortcutDisplayName(CShortcutInfo& record, std::u16string& name,
                            size_t capacity = kMaxPathLength + 1);

}  // namespace ts
