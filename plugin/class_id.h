// The plugin class's identifier as a GUID, from the text the installer shares.
#pragma once

#include "platform/com.h"
#include "plugin/plugin_clsid.h"

namespace ts {

const CLSID& PluginClassId();

}  // namespace ts
