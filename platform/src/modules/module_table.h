// What the platform knows of a loaded module.
#pragma once

#include <span>
#include <string>

#include "modules/resource_index.h"
#include "platform/modules.h"

namespace platform::modules {

struct Module {
  std::u16string devicePath;
  void* library = nullptr;  // dlopen handle; none for code registered as built in
  int references = 1;
  ResourceIndex resources;
};

}  // namespace platform::modules
