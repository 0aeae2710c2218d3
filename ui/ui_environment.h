// What the dialogs and the band's painting need to know about the device they run on: how new its
// operating system is and whether its user interface is Chinese. Both are asked once and kept for
// the life of the module.
#pragma once

#include <cstdint>

#include "platform/system.h"

namespace ts {

// The operating system's generation, 0 to 3. The condensed interface face and the newer
// full-screen flags arrived with the later generations.
int32_t GetPlatformLevel();
// The generation of a version: 0 for 3.x, 1 for 4.x, 2 for 5.0 and 5.1, 3 for 5.2 and later;
// any other major version is 3 above minor version 5 and 1 otherwise.
int32_t PlatformLevelOf(const platform::system::Version& version);

// True when the user's interface is Chinese, whose faces have no bold cut worth showing.
bool IsChineseUiLanguage();
// True for Simplified (2052) and Traditional (1028) Chinese.
bool IsChineseLanguage(uint32_t languageId);

}  // namespace ts
