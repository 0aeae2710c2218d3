// The plugin's own commands: shortcuts that run code of the plugin instead of a program. The home
// data holds the table of them. What a command does lives above the model (the settings window,
// the device's shell services), so those layers install the handlers by command name and the
// model only keeps them in the table's rows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/list.h"

namespace ts {

struct CShortcutEntry;

// What a command does, given the entry it was started from.
using CommandHandler = void (*)(CShortcutEntry& entry);

struct PluginCommand {
  std::u16string name;               // what a command record holds in its target
  std::u16string caption;            // the entry's name, also shown in the settings lists
  CommandHandler handler = nullptr;  // none installed: running the command does nothing
  int32_t iconNumber = 0;            // ICON resource of the plugin library
};

inline constexpr std::u16string_view kOptionCommand = u"option";
inline constexpr std::u16string_view kHelpCommand = u"help";
inline constexpr std::u16string_view kRestartCommand = u"restart";
inline constexpr std::u16string_view kShutdownCommand = u"shutdown";

// Captions are at most this long.
constexpr size_t kCommandCaptionLength = 255;

// Makes handler the one of the named command (names compare without regard to case), for tables
// built later and for the rows of the table that exists now.
void InstallCommandHandler(std::u16string_view name, CommandHandler handler);

// Appends a row; the caption is the plugin library's string captionId, the handler the one
// installed for the name. The table owns its rows.
PluginCommand& AddCommand(CList<PluginCommand>& table, std::u16string_view name, uint32_t captionId,
                          int32_t iconNumber);
// The four commands in the order the settings lists show them: option, help, restart, shutdown.
void BuildCommandTable(CList<PluginCommand>& table);

}  // namespace ts
