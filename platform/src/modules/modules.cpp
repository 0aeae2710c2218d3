// Loading device modules: each device path is loaded once per process and counted, like a
// library on the device, and its entry point sees exactly one attach and one detach.
#include "platform/host/modules.h"

#include <dlfcn.h>

#include <algorithm>
#include <memory>
#include <system_error>
#include <vector>

#include "modules/module_table.h"
#include "paths/device_paths.h"
#include "platform/text.h"

namespace platform::modules {

namespace {

// The table owns the modules. Holding them by unique_ptr keeps each Module at its address when the
// vector grows, so handles already given out stay valid.
std::vector<std::unique_ptr<Module>>& Loaded() {
  static std::vector<std::unique_ptr<Module>> loaded;
  return loaded;
}

// The span points into the library's own memory and is valid only until dlclose. If either symbol
// is absent, the module has no resources.
std::span<const uint8_t> EmbeddedResources(void* library) {
  const auto* data = static_cast<const uint8_t*>(dlsym(library, "TsResourceData"));
  const auto* size = static_cast<const uint32_t*>(dlsym(library, "TsResourceSize"));
  if (!data || !size) return {};
  return {data, *size};
}

// Null for a built-in module, which has no library, and for a library that does not export the
// symbol; callers then skip the call.
EntryPoint EntryOf(Module* module) {
  return module->library ? reinterpret_cast<EntryPoint>(dlsym(module->library, "TsModuleEntry"))
                         : nullptr;
}

// Destroys the Module, so callers copy its library handle first. The module must be in the table,
// as erasing end() is undefined.
void Forget(Module* module) {
  auto& loaded = Loaded();
  loaded.erase(
      std::find_if(loaded.begin(), loaded.end(), [&](const auto& m) { return m.get() == module; }));
}

// Adds the module to the table before its entry point runs, so that code in the entry point
// can already use its own handle (its resources, its file name).
Module* Attach(std::unique_ptr<Module> module) {
  Module* added = Loaded().emplace_back(std::move(module)).get();
  EntryPoint entry = EntryOf(added);
  // An entry point that refuses the attach gets no detach call; the module is dropped and Load
  // returns nullptr.
  if (entry && !entry(added, kProcessAttach)) {
    void* library = added->library;
    Forget(added);
    dlclose(library);
    return nullptr;
  }
  return added;
}

}  // namespace

Module* Find(std::u16string_view devicePath) {
  const auto names = paths::Split(devicePath);
  if (!names) return nullptr;
  // Stored paths went through Join as well, so both sides are compared in the same form, ignoring
  // case.
  const std::u16string normalized = paths::Join(*names);
  for (const auto& module : Loaded()) {
    if (text::EqualNoCase(module->devicePath, normalized)) return module.get();
  }
  return nullptr;
}

Module* Load(std::u16string_view devicePath) {
  if (Module* loaded = Find(devicePath)) {
    // Each successful Load needs its own Free.
    ++loaded->references;
    return loaded;
  }
  const auto file = paths::Resolve(devicePath);
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing.
  if (!file || !std::filesystem::is_regular_file(file->host, ec)) return nullptr;
  // RTLD_NOW makes unresolved symbols fail here rather than at a later call. RTLD_LOCAL keeps
  // names that modules share, such as TsResourceData, from being resolved across them.
  void* library = dlopen(file->host.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  auto module = std::make_unique<Module>();
  module->devicePath = paths::Join(file->names);
  module->library = library;
  module->resources = IndexResources(EmbeddedResources(library));
  return Attach(std::move(module));
}

void Free(Module* module) {
  // After two Loads the first Free lowers the count to 1 and returns; the second reaches 0 and
  // unloads.
  if (!module || --module->references > 0) return;
  // Detach runs while the module is still in the table and its library open, so the entry point
  // can still use its handle.
  if (EntryPoint entry = EntryOf(module)) entry(module, kProcessDetach);
  void* library = module->library;
  Forget(module);
  if (library) dlclose(library);
}

void* GetExport(Module* module, const char* name) {
  return module && module->library ? dlsym(module->library, name) : nullptr;
}

std::u16string FileName(Module* module) { return module ? module->devicePath : std::u16string(); }

Module* RegisterBuiltin(std::u16string_view devicePath, std::span<const uint8_t> resources) {
  if (Module* registered = Find(devicePath)) {
    // A repeated registration only adds a reference; the resources passed with it are ignored.
    ++registered->references;
    return registered;
  }
  const auto names = paths::Split(devicePath);
  if (!names) return nullptr;
  auto module = std::make_unique<Module>();
  module->devicePath = paths::Join(*names);
  module->resources = IndexResources(resources);
  return Loaded().emplace_back(std::move(module)).get();
}

}  // namespace platform::modules
