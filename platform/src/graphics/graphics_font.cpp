// Fonts: a device description turned into a pango description of the stand-in family (and the
// fallback for what it lacks), sized so that the family's character cell has the described height.
#include <algorithm>
#include <map>
#include <utility>

#include "graphics/graphics_pango.h"
#include "platform/graphics.h"

namespace platform::graphics {

namespace {

constexpr int32_t kSystemFontHeight = 14;

int32_t NormalizedWeight(int32_t weight) {
  return weight == 0 ? kWeightNormal : std::clamp(weight, 100, 1000);
}

// Ascent and descent of a family together, per pixel of em size. Measured once at a large size,
// where rounding to whole pixels does not matter. The cell is the first font's ascent and descent,
// read from its face: the text engine's full metrics would also lay out a sample sentence at that
// size, which costs far more than the font itself and adds nothing to the cell.
double CellPerEm(const std::string& family, int32_t weight) {
  static std::map<std::pair<std::string, int32_t>, double> measured;
  const auto key = std::make_pair(family, weight);
  if (auto found = measured.find(key); found != measured.end()) return found->second;
  constexpr int kProbeSize = 1024;
  PangoFontDescription* probe = pango_font_description_new();
  pango_font_description_set_family(probe, family.c_str());
  pango_font_description_set_weight(probe, static_cast<PangoWeight>(weight));
  pango_font_description_set_absolute_size(probe, kProbeSize * PANGO_SCALE);
  PangoFont* font = pango_context_load_font(TextContext(), probe);
  pango_font_description_free(probe);
  hb_font_extents_t extents{};
  if (font) {
    hb_font_get_h_extents(pango_font_get_hb_font(font), &extents);
    g_object_unref(font);
  }
  const int cell = extents.ascender - extents.descender;
  const double ratio = cell > 0 ? static_cast<double>(cell) / (kProbeSize * PANGO_SCALE) : 1.0;
  return measured[key] = ratio;
}

double EmPixels(const FontDescription& description, const std::string& family, int32_t weight) {
  if (description.height < 0) return -static_cast<double>(description.height);
  const int32_t cell = description.height > 0 ? description.height : kSystemFontHeight;
  return cell / CellPerEm(family, weight);
}

}  // namespace

Font::Font(FontDescription description) : description_(std::move(description)) {
  const std::string family = FamilyForFace(description_.face);
  const int32_t weight = NormalizedWeight(description_.weight);
  pixelSize_ = EmPixels(description_, family, weight);
  pango_ = pango_font_description_new();
  pango_font_description_set_family(pango_, FamiliesForFace(description_.face).c_str());
  pango_font_description_set_weight(pango_, static_cast<PangoWeight>(weight));
  pango_font_description_set_absolute_size(pango_, pixelSize_ * PANGO_SCALE);
}

Font::~Font() { pango_font_description_free(pango_); }

const Font& SystemFont() {
  static const Font font({u"Tahoma", kSystemFontHeight, kWeightNormal});
  return font;
}

}  // namespace platform::graphics
