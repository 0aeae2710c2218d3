// The plugin class's identifier as a GUID, from the text the installer shares.
#pragma once

#include "contract/plugin_clsid.h"
#include "platform/com.h"

namespace ts {

const CLSID& PluginClassId();

}  // namespace ts
