// The device's clock tied to the host's.
#pragma once

#include "platform/clock.h"

namespace platform::clock {

// Sets the local time to the host's.
void SetFromHost();
// While running, time and ticks also move with the host's monotonic clock.
void SetRunning(bool running);

}  // namespace platform::clock
