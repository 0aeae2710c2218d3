// Fonts: a device description turned into a pango description of the stand-in family (and the
// fallback for what it lacks), sized so that the family's character cell has the described height.
#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <map>
#include <utility>

#include "graphics/graphics_pango.h"
#include "graphics/host_access.h"
#include "platform/graphics.h"
#include "platform/host/graphics.h"

namespace platform::graphics {

namespace {

constexpr int32_t kSystemFontHeight = 14;

int32_t NormalizedWeight(int32_t weight) {
  return weight == 0 ? kWeightNormal : std::clamp(weight, 100, 1000);
}

// The face that the text engine draws the family in at the weight: fontconfig's best match, as
// the engine's font map asks it (the size does not matter for scalable faces).
hb_face_t* MatchedFace(const std::string& family, int32_t weight) {
  FcConfig* config =
      pango_fc_font_map_get_config(PANGO_FC_FONT_MAP(pango_cairo_font_map_get_default()));
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  FcChar8* file = nullptr;
  int index = 0;
  hb_face_t* face = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    hb_blob_t* blob = hb_blob_create_from_file(reinterpret_cast<const char*>(file));
    face = hb_face_create(blob, static_cast<unsigned>(index));
    hb_blob_destroy(blob);
  }
  if (match) FcPatternDestroy(match);
  return face;
}

// Ascent and descent of a family together, per pixel of em size: the face's own figures, scaled
// as the text engine scales them, at a large size where rounding to whole pixels does not matter.
// Read from the face, not from a font of the text engine: loading one would match and sort the
// installed fonts for that size, and its full metrics would lay out a sample sentence.
double CellPerEm(const std::string& family, int32_t weight) {
  static std::map<std::pair<std::string, int32_t>, double> measured;
  const auto key = std::make_pair(family, weight);
  if (auto found = measured.find(key); found != measured.end()) return found->second;
  constexpr int kProbeScale = 1024 * PANGO_SCALE;
  hb_font_extents_t extents{};
  if (hb_face_t* face = MatchedFace(family, weight)) {
    hb_font_t* font = hb_font_create(face);
    hb_font_set_scale(font, kProbeScale, kProbeScale);
    hb_font_get_h_extents(font, &extents);
    hb_font_destroy(font);
    hb_face_destroy(face);
  }
  const int cell = extents.ascender - extents.descender;
  const double ratio = cell > 0 ? static_cast<double>(cell) / kProbeScale : 1.0;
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
  face_ = std::make_unique<Face>();
  pango_font_description_set_family(face_->pango, FamiliesForFace(description_.face).c_str());
  pango_font_description_set_weight(face_->pango, static_cast<PangoWeight>(weight));
  pango_font_description_set_absolute_size(face_->pango, pixelSize_ * PANGO_SCALE);
}

Font::~Font() = default;

const Font& SystemFont() {
  static const Font font({u"Tahoma", kSystemFontHeight, kWeightNormal});
  return font;
}

}  // namespace platform::graphics
