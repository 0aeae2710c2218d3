// Device modules (.dll and .exe files under fs/) and their resources.
//
// A device module is a host shared object. It may export:
//   extern "C" bool TsModuleEntry(platform::modules::Module* self, uint32_t reason);
//     called once with kProcessAttach after loading and with kProcessDetach before unloading;
//   extern "C" const unsigned char TsResourceData[]; extern "C" const uint32_t TsResourceSize;
//     the module's compiled resource script (.res), as ts_add_resources in cmake/ embeds it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::modules {

struct Module;  // opaque: the handle of a loaded module

constexpr uint32_t kProcessDetach = 0;
constexpr uint32_t kProcessAttach = 1;
using EntryPoint = bool (*)(Module* self, uint32_t reason);

// Loads a module by device path; a module that is loaded already gains a reference and its entry
// point is not called again. nullptr when the file is missing or not a module.
Module* Load(std::u16string_view devicePath);
// Drops a reference; the last one calls the entry point with kProcessDetach and unloads.
void Free(Module* module);
void* GetExport(Module* module, const char* name);
// The module's device path ("\Program Files\Tamsel\TamselShortcut.dll").
std::u16string FileName(Module* module);
// The loaded module whose device path this is, or nullptr.
Module* Find(std::u16string_view devicePath);

// Resource types by number.
enum class ResourceType : uint16_t {
  Icon = 3,
  Menu = 4,
  Dialog = 5,
  String = 6,
  RcData = 10,
  GroupIcon = 14,
};

// The raw data of a resource by type and number (any language); nullopt when absent.
std::optional<std::span<const uint8_t>> FindResource(Module* module, ResourceType type,
                                                     uint32_t id);
// A STRINGTABLE entry; a missing string is an empty text.
std::u16string LoadString(Module* module, uint32_t id);
// The numbers of every resource of a type, ascending.
std::vector<uint32_t> ResourceIds(Module* module, ResourceType type);

}  // namespace platform::modules
