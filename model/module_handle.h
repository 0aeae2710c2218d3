// The plugin library's own module: the key to its resources and to the folder it was installed in.
#pragma once

#include "platform/modules.h"

namespace ts {

// Null until the library's entry point (or a test) has named it.
platform::modules::Module* PluginModule();
void SetPluginModule(platform::modules::Module* module);

}  // namespace ts
