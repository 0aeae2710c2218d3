#include "settings/ui_font.h"

#include <cstdint>

#include "platform/system.h"

namespace ts {

namespace {

using platform::graphics::Font;
using platform::graphics::FontDescription;

// The operating system's generation, 0 to 3; the condensed face arrived with level 2.
int32_t PlatformLevel() {
  static const int32_t level = [] {
    const platform::system::Version v = platform::system::GetVersion();
    switch (v.major) {
      case 3:
        return 0;
      case 4:
        return 1;
      case 5:
        return v.minor < 2 ? 2 : 3;
      default:
        return v.minor > 5 ? 3 : 1;
    }
  }();
  return level;
}

bool IsChineseLanguage() {
  static const uint32_t language = platform::system::UserDefaultUILanguage();
  return language == 0x804 || language == 0x404;
}

FontDescription UiFontDescription(int32_t weight) {
  FontDescription description = platform::graphics::SystemFont().Description();
  description.face = PlatformLevel() >= 2 && !IsChineseLanguage() ? u"Segoe Condensed" : u"nina";
  const int width = platform::system::GetMetric(platform::system::Metric::ScreenWidth);
  description.height = width == 240 || width == 320 ? 19 : 14;
  description.weight = weight;
  return description;
}

struct UiFonts {
  Font normal{UiFontDescription(0)};
  Font bold{UiFontDescription(platform::graphics::kWeightBold)};
};

}  // namespace

const Font& GetUiFont(bool bold) {
  // Made together on the first call and kept until the module is unloaded, so that painting can
  // select them without ever deleting them.
  static const UiFonts fonts;
  return bold ? fonts.bold : fonts.normal;
}

}  // namespace ts
