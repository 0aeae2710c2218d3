// HKEY_CURRENT_USER\ControlPanel\Home "Scheme": the scheme file the home screen shows.
#pragma once

#include <string>
#include <string_view>

namespace tsemu {

// Empty when no scheme is set.
std::u16string ReadActiveScheme();
bool WriteActiveScheme(std::u16string_view schemePath);

}  // namespace tsemu
