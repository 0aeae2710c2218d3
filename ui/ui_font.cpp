#include "ui/ui_font.h"

#include <cstdint>

#include "platform/system.h"
#include "ui/ui_environment.h"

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

}  // namespace

const Font& GetUiFont(bool bold) {
  // Each is made on its first use (making a font measures its family, which costs more than a
  // frame) and kept until the module is unloaded, so that painting can select it without ever
  // deleting it.
  if (bold) {
    static const Font font{UiFontDescription(platform::graphics::kWeightBold)};
    return font;
  }
  static const Font font{UiFontDescription(0)};
  return font;
}

}  // namespace ts
