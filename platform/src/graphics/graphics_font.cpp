// Fonts: a device description turned into a pango description of the stand-in family (and the
// fallback for what it lacks), sized so that the family's character cell has the described height.
#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <map>
#include <string_view>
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

// What fontconfig's best match for a family at a weight, as the engine's font map asks it, tells
// (the size does not matter for scalable faces): the cell, and, where the match is that family at
// that weight, its letters and the description that the text engine gives the fonts it makes of
// it. Kept for the process, like the font map.
struct FamilyMatch {
  double cellPerEm = 1.0;
  PangoFontDescription* own = nullptr;  // without a size
  FcCharSet* letters = nullptr;
};

// Ascent and descent together, per pixel of em size: the face's own figures, scaled as the text
// engine scales them, at a large size where rounding to whole pixels does not matter. Read from
// the face, not from a font of the text engine: loading one would match and sort the installed
// fonts for that size, and its full metrics would lay out a sample sentence.
double CellPerEm(const char* file, int index) {
  constexpr int kProbeScale = 1024 * PANGO_SCALE;
  hb_blob_t* blob = hb_blob_create_from_file(file);
  hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(index));
  hb_blob_destroy(blob);
  hb_font_t* font = hb_font_create(face);
  hb_font_set_scale(font, kProbeScale, kProbeScale);
  hb_font_extents_t extents{};
  hb_font_get_h_extents(font, &extents);
  hb_font_destroy(font);
  hb_face_destroy(face);
  const int cell = extents.ascender - extents.descender;
  return cell > 0 ? static_cast<double>(cell) / kProbeScale : 1.0;
}

// Whether the match is the family itself at the weight asked for: only then does the family
// alone draw exactly what the family with its fallback draws, wherever the family has the letters.
bool IsFamilyAtWeight(FcPattern* match, const std::string& family, int fcWeight) {
  FcChar8* matched = nullptr;
  int weight = 0;
  return FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch &&
         FcStrCmpIgnoreCase(matched, reinterpret_cast<const FcChar8*>(family.c_str())) == 0 &&
         FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch && weight == fcWeight;
}

FamilyMatch Match(const std::string& family, int32_t weight) {
  FcConfig* config =
      pango_fc_font_map_get_config(PANGO_FC_FONT_MAP(pango_cairo_font_map_get_default()));
  const int fcWeight = FcWeightFromOpenType(weight);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, fcWeight);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  FamilyMatch found;
  if (!match) return found;
  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    found.cellPerEm = CellPerEm(reinterpret_cast<const char*>(file), index);
  }
  FcCharSet* letters = nullptr;
  if (IsFamilyAtWeight(match, family, fcWeight) &&
      FcPatternGetCharSet(match, FC_CHARSET, 0, &letters) == FcResultMatch) {
    found.own = pango_fc_font_description_from_pattern(match, FALSE);
    found.letters = FcCharSetCopy(letters);
  }
  FcPatternDestroy(match);
  return found;
}

const FamilyMatch& MatchOf(const std::string& family, int32_t weight) {
  static std::map<std::pair<std::string, int32_t>, FamilyMatch> matched;
  const auto key = std::make_pair(family, weight);
  if (auto found = matched.find(key); found != matched.end()) return found->second;
  return matched[key] = Match(family, weight);
}

double EmPixels(const FontDescription& description, const FamilyMatch& match) {
  if (description.height < 0) return -static_cast<double>(description.height);
  const int32_t cell = description.height > 0 ? description.height : kSystemFontHeight;
  return cell / match.cellPerEm;
}

bool HasLetters(const FcCharSet* letters, std::string_view utf8) {
  for (const char* p = utf8.data(); p < utf8.data() + utf8.size(); p = g_utf8_next_char(p)) {
    if (!FcCharSetHasChar(letters, g_utf8_get_char(p))) return false;
  }
  return true;
}

}  // namespace

Font::Font(FontDescription description) : description_(std::move(description)) {
  const int32_t weight = NormalizedWeight(description_.weight);
  const FamilyMatch& match = MatchOf(FamilyForFace(description_.face), weight);
  pixelSize_ = EmPixels(description_, match);
  face_ = std::make_unique<Face>();
  pango_font_description_set_family(face_->pango, FamiliesForFace(description_.face).c_str());
  pango_font_description_set_weight(face_->pango, static_cast<PangoWeight>(weight));
  pango_font_description_set_absolute_size(face_->pango, pixelSize_ * PANGO_SCALE);
  if (match.own) {
    face_->own = pango_font_description_copy(match.own);
    pango_font_description_set_absolute_size(face_->own, pixelSize_ * PANGO_SCALE);
    face_->letters = match.letters;
  }
}

// The engine works out a font's line height by laying out a sample sentence in the font's own
// description. A text laid out in that same description shares its font set, so that the
// installed fonts are matched and sorted once for the font, not twice.
const PangoFontDescription* Font::Face::For(std::string_view utf8, bool ellipsized) const {
  if (!own || (ellipsized && !FcCharSetHasChar(letters, 0x2026))) return pango;
  return HasLetters(letters, utf8) ? own : pango;
}

Font::~Font() = default;

const Font& SystemFont() {
  static const Font font({u"Tahoma", kSystemFontHeight, kWeightNormal});
  return font;
}

}  // namespace platform::graphics
