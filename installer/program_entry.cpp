// The program module's entry points: the module entry and the program entry the device runs.
#include <cstdint>

#include "installer/installer_program.h"
#include "platform/modules.h"

#define TS_EXPORT extern "C" __attribute__((visibility("default")))

TS_EXPORT bool TsModuleEntry(platform::modules::Module* /*self*/, uint32_t /*reason*/) {
  return true;
}

// The installer takes nothing from its command line.
// No exception leaves the module: the program ends with a failure instead.
TS_EXPORT int TsProgramMain(platform::modules::Module* self, const char16_t* /*commandLine*/) {
  try {
    return ts::RunInstaller(self);
  } catch (...) {
    return 1;
  }
}
