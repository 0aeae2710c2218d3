// Saving the group set of an accepted settings window, and what a person is told when the file
// cannot take it.
#pragma once

#include <cstdint>

#include "model/tab_set.h"

namespace ts {

struct SettingsSave {
  bool written = false;  // the file holds the set, and so the next start shows it
  uint32_t message = 0;  // what the person is told: none, why the file was not written, or that
                         // it was written but the storage could not confirm it
};

// Writes the set to its configuration file; a file that was not written is as it was. The wait
// cursor is up meanwhile.
SettingsSave SaveSettingsFile(const CTabSet& set);

}  // namespace ts
