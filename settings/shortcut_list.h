// The shortcut list: the shortcuts of one shortcut group, added, edited, deleted and reordered on
// a working copy of the group.
#pragma once

#include "model/tab.h"
#include "platform/windows.h"

namespace ts {

// True when the user accepted the list; the group then holds the edited shortcuts.
bool EditGroupShortcuts(platform::windows::Window* owner, CTab& group);

}  // namespace ts
