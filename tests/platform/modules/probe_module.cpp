// A device module for the module tests. Its entry point keeps count of its calls and reads one
// of its own strings while it is being attached.
#include <cstdint>
#include <string>

#include "platform/modules.h"
#include "probe_module_ids.h"

namespace {
int attachCount = 0;
int* detachCounter = nullptr;
std::u16string greetingAtAttach;
}  // namespace

extern "C" bool TsModuleEntry(platform::modules::Module* self, uint32_t reason) {
  if (reason == platform::modules::kProcessAttach) {
    ++attachCount;
    greetingAtAttach = platform::modules::LoadString(self, IDS_PROBE_GREETING);
  } else if (reason == platform::modules::kProcessDetach && detachCounter) {
    ++*detachCounter;
  }
  return true;
}

extern "C" int ProbeAttachCount() { return attachCount; }

// The module is gone after its detach, so it counts detaches in the caller's memory.
extern "C" void ProbeWatchDetach(int* counter) { detachCounter = counter; }

extern "C" const char16_t* ProbeGreetingAtAttach() { return greetingAtAttach.c_str(); }
