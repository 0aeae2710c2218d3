// The plugin's own commands at run time: finding a command by name, running it, and the three
// commands the engine carries out itself (help, restart, shutdown). The library installs the
// "option" command's handler of the settings when it is loaded; until then, "option" does nothing
// when started.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/plugin_command.h"
#include "model/shortcut_entry.h"
#include "model/shortcut_info.h"
#include "model/tab_set.h"

namespace ts {

// The help file, in the library's folder.
inline constexpr std::u16string_view kHelpFileName = u"TamselShortcut.htm";

// The index in the home data's command table of the first command of this name (letter case
// ignored), or -1.
int32_t FindCommandIndex(std::u16string_view name);
// The command of this name, or null.
PluginCommand* FindCommand(std::u16string_view name);
// Calls the command's handler with the entry, when it has one.
void RunCommand(const PluginCommand& command, CShortcutEntry& entry);

// Opens the help file beside the library with the shell.
void OpenHelpFile();

// True for a command record whose target names "option" in any letter case; false for none.
bool IsOptionCommand(const CShortcutInfo* record);
// Keeps the settings reachable: when no shortcut group of the set holds an "option" shortcut, the
// last shortcut group gets one at its end. A set without shortcut groups stays as it is.
void EnsureOptionCommand(CTabSet& set);

}  // namespace ts
