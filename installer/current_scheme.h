// The home screen's active scheme, as HKEY_CURRENT_USER\ControlPanel\Home "Scheme" names it.
#pragma once

#include <string>

namespace ts {

// False, and the path empty, when no scheme is set: the value is missing, not a string, empty,
// or longer than a path can be.
bool ReadCurrentScheme(std::u16string& path);

}  // namespace ts
