// Group sets by name, as the plugin objects ask for them: loaded, made ready to show and saved.
// Everything works on the process's home data.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/shortcut_entry.h"
#include "model/tab.h"
#include "model/tab_set.h"
#include "platform/com.h"

namespace ts {

// The set of exactly this name (letter case counts), ready to show: on first use it is loaded
// from its file (or default.xml), given back its "option" shortcut if it lost it, and refreshed.
// Null while there is no home data.
CTabSet* GetTabSet(std::u16string_view name);
// Loads the home data from the host's stream as CHomeData::Load does, and makes every set that it
// loads ready to show as GetTabSet does.
HRESULT LoadHomeData(IStream* stream);
// Writes the set to the file of its own name; false when that fails or there is no home data.
bool SaveTabSet(const CTabSet& set);

}  // namespace ts
