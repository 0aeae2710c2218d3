// The icons of list entries: a custom icon from a module named by the record, the icon of a plugin
// command from the library's own resources, or the shell's system icon of the entry's file.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/shortcut_entry.h"
#include "platform/icons.h"

namespace ts {

// An entry without an icon of its own asks the shell again at most this often while it is painted,
// so that icons appear once a storage card or a program's icon becomes available.
constexpr uint32_t kIconRetryMs = 30000;

// Gets what the entry shows, at the icon size of its group set; called on every paint. True when
// the entry has something to draw: its own icon, or else its image in the system image list.
bool EnsureIcon(CShortcutEntry& entry);

// Frees the entry's own icon and forgets its system image; the time of the last query stays.
void ReleaseIcon(CShortcutEntry& entry);

// The ICON resource of a module file, by the low 16 bits of the number, at size x size pixels. The
// null icon for an empty path, a file that does not load or a resource it does not hold.
platform::icons::Icon LoadModuleIcon(std::u16string_view modulePath, int32_t number, int size);

}  // namespace ts
