// The wait cursor, shown while the plugin or the installer is busy.
#pragma once

namespace ts {

void WaitCursorOn();
void WaitCursorOff();

}  // namespace ts
