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

// The special folders' CSIDL numbers.
constexpr int kCsidlDesktop = 0;
constexpr int kCsidlPrograms = 2;
constexpr int kCsidlPersonal = 5;
constexpr int kCsidlFavorites = 6;
constexpr int kCsidlStartup = 7;
constexpr int kCsidlRecent = 8;
constexpr int kCsidlSendTo = 9;
constexpr int kCsidlStartMenu = 11;
constexpr int kCsidlMyMusic = 13;
constexpr int kCsidlFonts = 20;
constexpr int kCsidlTemplates = 21;
constexpr int kCsidlAppData = 26;
constexpr int kCsidlWindows = 36;
constexpr int kCsidlProgramFiles = 38;

// The device folder of a CSIDL number ("\Windows" for kCsidlWindows). False when the device has
// none.
bool GetSpecialFolder(int csidl, std::u16string& path);

}  // namespace platform::system
