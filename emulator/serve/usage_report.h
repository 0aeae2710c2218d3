// The band's usage figures as the device's registry holds them: starts per shortcut and the
// moment of its last start, sorted by the band's groups as they are now.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "emulator/serve/band_groups.h"

namespace tsemu {

// [{"name": "data.Main.Calendar", "group": "Main", "shortcut": "Calendar", "count": 3,
//   "lastUsed": "2005-06-01T09:00:12", "onBand": true, "order": "last use"}, ...]: the figures of
// the band's groups, group by group in the band's order, then those of groups that are no longer
// on the band ("onBand": false, "order": ""); within each, most started first, then by name.
nlohmann::ordered_json UsageReport(const std::vector<BandGroup>& groups);

// A usage time (seconds since 1999-12-31T00:00:00, device local time) as
// "YYYY-MM-DDTHH:MM:SS"; "" for 0, which means never.
std::string UsageTimeText(uint32_t seconds);

}  // namespace tsemu
