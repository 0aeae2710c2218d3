// The shortcut editor: one shortcut's type and, by type, a file with its arguments, a folder with
// its file mask, or a plugin command; and whether it asks before it starts. It edits a working
// copy of the shortcut.
#pragma once

#include "model/shortcut_info.h"
#include "platform/windows.h"

namespace ts {

// True when the user accepted the editor; the shortcut then holds the edited values. isNew only
// chooses the title.
bool EditShortcut(platform::windows::Window* owner, CShortcutInfo& shortcut, bool isNew);

}  // namespace ts
