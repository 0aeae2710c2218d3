// System values, all taken from the running device's configuration.
#include "platform/system.h"

#include "platform/device.h"
#include "platform/host/device.h"

namespace platform::system {

int GetMetric(Metric metric) {
  const device::Config& config = device::Current();
  switch (metric) {
    case Metric::ScreenWidth:
      return config.screenWidth;
    case Metric::ScreenHeight:
      return config.screenHeight;
    case Metric::IconWidth:
      return config.iconWidth;
    case Metric::SmallIconWidth:
      return config.smallIconWidth;
  }
  // Reached only by a value outside the four cases above, which yields 0 rather than an error.
  return 0;
}

uint32_t UserDefaultUILanguage() { return device::Current().uiLanguage; }

Version GetVersion() {
  const device::Config& config = device::Current();
  return {config.osMajor, config.osMinor, config.osBuild};
}

bool GetSpecialFolder(int csidl, std::u16string& path) {
  const auto& folders = device::Current().specialFolders;
  const auto found = folders.find(csidl);
  // A folder configured with an empty path counts as missing, just like one not in the map. In
  // both cases path keeps what the caller had in it, so the result must be checked before path is
  // used.
  if (found == folders.end() || found->second.empty()) return false;
  path = found->second;
  return true;
}

}  // namespace platform::system
