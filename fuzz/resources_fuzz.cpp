// Compiled resource data (.res) of a module: the index, the string tables, and the dialog and menu
// templates and soft-key bars it holds read without fault however the data is broken.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz_device.h"
#include "platform/host/dialog_template.h"
#include "platform/host/menu_resources.h"
#include "platform/host/modules.h"
#include "platform/menu_resources.h"

namespace modules = platform::modules;
using modules::ResourceType;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tsfuzz::DeviceFolder();
  modules::Module* module = modules::RegisterBuiltin(u"\\Windows\\fuzz.exe", {data, size});
  if (!module) return 0;
  for (uint32_t block : modules::ResourceIds(module, ResourceType::String)) {
    for (uint32_t id = (block - 1) * 16; id < block * 16; ++id) modules::LoadString(module, id);
  }
  for (uint32_t id : modules::ResourceIds(module, ResourceType::Dialog)) {
    if (auto found = modules::FindResource(module, ResourceType::Dialog, id)) {
      platform::windows::ParseDialogTemplate(*found);
    }
  }
  for (uint32_t id : modules::ResourceIds(module, ResourceType::Menu)) {
    if (auto found = modules::FindResource(module, ResourceType::Menu, id)) {
      platform::windows::ParseMenu(*found);
    }
  }
  for (uint32_t id : modules::ResourceIds(module, ResourceType::RcData)) {
    if (auto found = modules::FindResource(module, ResourceType::RcData, id)) {
      platform::windows::ParseSoftKeyBar(*found);
    }
  }
  modules::Free(module);
  return 0;
}
