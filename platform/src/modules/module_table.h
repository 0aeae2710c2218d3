// What the platform knows of a loaded module.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "modules/resource_index.h"
#include "platform/modules.h"

namespace platform::modules {

struct Module {
  std::u16string devicePath;
  void* library = nullptr;  // dlopen handle; none for code registered as built in
  int references = 1;
  ResourceIndex resources;
  std::vector<uint8_t> image;  // a module read as data: its resource data, kept here
};

// Reads a module's resources from its file without loading its code or calling its entry point,
// the way the shell reads a program's icon. The module is not entered among the loaded ones (Find
// does not see it, Free must not be given it); nullptr when the file is missing or unreadable. A
// file that is not a module has no resources.
std::unique_ptr<Module> ReadAsData(std::u16string_view devicePath);

}  // namespace platform::modules
