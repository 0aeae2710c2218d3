// System values of the running device: screen metrics, language, version, special folders.
#pragma once

#include <cstdint>
#include <string>

namespace platform::system {

enum class Metric { ScreenWidth, ScreenHeight, IconWidth, SmallIconWidth };
int GetMetric(Metric metric);

uint32_t UserDefaultUILanguage();

struct Version {
  int major;
  int minor;
  int build;
};
Version GetVersion();

// The device folder of a CSIDL number ("\Windows" for 36). False when the device has none.
bool GetSpecialFolder(int csidl, std::u16string& path);

}  // namespace platform::system
