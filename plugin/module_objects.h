// The count that decides whether the library may be unloaded: one for every live plugin object and
// every server lock. Class factories are not counted.
#pragma once

#include <cstdint>

namespace ts {

int32_t ModuleObjectCount();
void AddModuleObject();
void RemoveModuleObject();

}  // namespace ts
