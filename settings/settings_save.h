// Saving the group set of an accepted settings window, and what a person is told when the file
// cannot take it.
#pragma once

#include <cstdint>

#include "model/tab_set.h"

namespace ts {

// Writes the set to its configuration file. 0 when it was saved, else the number of the message
// that says why not; a failed save leaves the file as it was. The wait cursor is up meanwhile.
uint32_t SaveSettingsFile(const CTabSet& set);

}  // namespace ts
