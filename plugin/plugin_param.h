// The parameters of one plugin object: which part of the band it draws, which group set it shows,
// and how it pads, borders and letters its area. They come from the object's scheme element (and
// the scheme's default element) and travel in the home screen's cache stream.
#pragma once

#include <cstdint>
#include <string>

#include "model/home_color.h"
#include "model/persistent.h"
#include "model/xml.h"

namespace ts {

// The part of the band an object draws (its "pos" attribute).
constexpr int32_t kPosNone = 0;
constexpr int32_t kPosFirst = 1;   // the tab strip above the icon rows
constexpr int32_t kPosMiddle = 2;  // one icon row, or one group in multiline mode
constexpr int32_t kPosLast = 3;    // the tab strip below the icon rows

inline constexpr XmlEnumEntry kPosWords[] = {
    {kPosFirst, u"first"},
    {kPosMiddle, u"middle"},
    {kPosLast, u"last"},
};

// The integers travel as one raw block, so their order is part of the stream form.
struct PluginParamBlock {
  int32_t height = 0;  // fixed height in pixels; 0 lets the layout compute it
  int32_t paddingLeft = 0;
  int32_t paddingRight = 0;
  int32_t paddingTop = 0;
  int32_t paddingBottom = 0;  // kept and persisted; no layout uses it
  int32_t bBorderWidth = 0;   // below 1: no bottom border
  int32_t fontSize = 0;       // tab strip font height before scaling; 0 keeps the host's
  int32_t pos = kPosNone;
  int32_t index = 0;  // 1-based row (tabset mode) or group (multiline mode) of a "middle" object
};
static_assert(sizeof(PluginParamBlock) == 36);

class CPluginParam : public CPersistent {
 public:
  // The group set an object shows when its elements name none.
  static constexpr std::u16string_view kDefaultName = u"data";

  // Reads the default element, then the object's own element over it, then every "background"
  // child of the own element over both. A null default element reads nothing.
  HRESULT ReadFromXml(XmlNode params, XmlNode defaults);
  // Reads every parameter attribute the element carries; the others keep their values.
  HRESULT ReadAttributes(XmlNode element);

  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream) override;

  // "bold" in any letter case; every other weight is normal.
  bool IsBold() const;

  std::u16string name;
  std::u16string fontFace;  // empty keeps the face of the host's font
  std::u16string fontWeight;
  CHomeColor borderColor;  // of the bottom border line
  PluginParamBlock block;
};

}  // namespace ts
