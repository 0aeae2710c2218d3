// Starting a list entry: the confirmation question where the shortcut wants one, the usage record,
// then the shell for a file and the handler for a plugin command.
#pragma once

#include <string>
#include <string_view>

#include "model/shortcut_entry.h"

namespace ts {

// Starts the entry. orderChanged tells whether the usage record re-sorted its group. Declining the
// confirmation ends the launch before anything is counted or started; whether the start itself
// succeeds is not reported.
void LaunchEntry(CShortcutEntry& entry, bool& orderChanged);

// The confirmation question: the text with its one "%s" replaced by the name, which goes in as it
// stands (a "%" in it is shown as written), cut to 255 characters.
std::u16string FormatConfirmation(std::u16string_view text, std::u16string_view name);

}  // namespace ts
