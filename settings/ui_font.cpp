#include "settings/ui_font.h"

#include <cstdint>

#include "platform/system.h"
#include "settings/ui_environment.h"

namespace ts {

namespace {

using platform::graphics::Font;
using platform::graphics::FontDescription;

FontDescription UiFontDescription(int32_t weight) {
  FontDescription description = platform::graphics::SystemFont().Description();
  const bool condensed = GetPlatformLevel() >= 2 && !IsChineseUiLanguage();
  description.face = condensed ? u"Segoe Condensed" : u"nina";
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
