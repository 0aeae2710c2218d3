#include "plugin/module_objects.h"

namespace ts {

namespace {
// Touched only from the host's user-interface thread.
int32_t moduleObjects = 0;
}  // namespace

int32_t ModuleObjectCount() { return moduleObjects; }

void AddModuleObject() { ++moduleObjects; }

void RemoveModuleObject() { --moduleObjects; }

}  // namespace ts
