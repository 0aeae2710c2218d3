// A device's device.json: any text gives a configuration or a reason, and a configuration written
// out reads back as the same configuration.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "device/device_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto config = platform::device::ConfigFromJson(
      std::string(reinterpret_cast<const char*>(data), size), &error);
  if (!config) return 0;
  const auto again =
      platform::device::ConfigFromJson(platform::device::ConfigToJson(*config), &error);
  if (!again || platform::device::ConfigToJson(*again) != platform::device::ConfigToJson(*config)) {
    abort();
  }
  return 0;
}
