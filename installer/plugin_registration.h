// Registers the band's plugin library with the device's COM runtime.
#pragma once

#include <string_view>

namespace ts {

// Loads the library, calls its DllRegisterServer and unloads it again. False when the library
// cannot be loaded, has no such export, or the export reports a failure.
bool RegisterPlugin(std::u16string_view pluginPath);

}  // namespace ts
