// The running device's configuration: its screen, language, version, colours, special folders and
// volumes. Every other platform service works on the device that is open.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform::device {

struct Config {
  int screenWidth = 240;
  int screenHeight = 320;
  int iconWidth = 32;
  int smallIconWidth = 16;
  uint32_t uiLanguage = 0x0409;  // LCID of the user-interface language
  int osMajor = 4;
  int osMinor = 21;
  int osBuild = 1088;
  // Home-screen scheme colours, "#RRGGBB".
  std::string homeText = "#000000";
  std::string homeHighlight = "#3A6EA5";
  std::string homeHighlightText = "#FFFFFF";
  std::string homeBackground = "#FFFFFF";
  // Special folders by CSIDL number, as device paths ("\Windows"). A number left out has no folder.
  std::map<int, std::u16string> specialFolders;
  // Fixed sizes of the two volumes, the base of their free-space figures.
  uint64_t storeSizeKB = 65536;
  uint64_t cardSizeKB = 131072;
  bool cardInserted = true;
};

// The configuration of the open device.
const Config& Current();

// The removable volume "\Storage Card". Taking it out makes its files vanish until it is put back.
constexpr std::u16string_view kStorageCard = u"\\Storage Card";

}  // namespace platform::device
