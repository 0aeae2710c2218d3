// The emulator's --keys text: any text gives the key strokes or a reason, never a fault.
#include <cstdint>
#include <string>

#include "emulator/run/keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  tsemu::ParseKeys(std::string_view(reinterpret_cast<const char*>(data), size), error);
  return 0;
}
