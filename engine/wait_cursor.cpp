/*
 * Switches the wait cursor directly, keeping no count of nested calls.
 */
#include "engine/wait_cursor.h"

#include "platform/ui.h"

namespace ts {

void WaitCursorOn() { platform::ui::SetWaitCursor(true); }

void WaitCursorOff() { platform::ui::SetWaitCursor(false); }

}  // namespace ts
