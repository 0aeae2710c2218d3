// The group editor: one group's caption, type, ordering, caption placement and number of visible
// icons, and from there its shortcuts. It edits a working copy of the group.
#pragma once

#include "model/tab.h"
#include "platform/windows.h"

namespace ts {

// True when the user accepted the editor; the group then holds the edited values. isNew only
// chooses the title.
bool EditGroup(platform::windows::Window* owner, CTab& group, bool isNew);

}  // namespace ts
