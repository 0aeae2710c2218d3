// A device module that exports nothing but its entry point.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) bool TsModuleEntry(void* /*self*/,
                                                                     uint32_t /*reason*/) {
  return true;
}
