/*
 * Holds the module pointer that SetPluginModule stores and PluginModule returns; it starts as
 * null.
 */
#include "model/module_handle.h"

namespace ts {

namespace {
platform::modules::Module* pluginModule = nullptr;
}  // namespace

platform::modules::Module* PluginModule() { return pluginModule; }

void SetPluginModule(platform::modules::Module* module) { pluginModule = module; }

}  // namespace ts
