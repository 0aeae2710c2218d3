// The entry points of a stock program module: the module entry and the program entry the phone
// calls to start it.
#include <cstdint>

#include "emulator/stock/program_window.h"
#include "platform/modules.h"

#define TS_EXPORT extern "C" __attribute__((visibility("default")))

TS_EXPORT bool TsModuleEntry(platform::modules::Module* /*self*/, uint32_t /*reason*/) {
  return true;
}

// Opens the program's window and returns: the window lives on over the home screen. 0 when the
// window could not open. No exception leaves the module: the start fails instead.
TS_EXPORT int TsProgramMain(platform::modules::Module* self, const char16_t* commandLine) {
  try {
    return tsstock::OpenProgramWindow(self, commandLine ? commandLine : u"") ? 1 : 0;
  } catch (...) {
    return 0;
  }
}
