// One colour setting: the text the configuration gives ("COLOR_HOMETEXT", "#RRGGBB",
// "transparent" or nothing) and the colour value it stands for on the running device. Every live
// colour is registered in one module-level list, so that all of them can be resolved in one pass
// whenever the home screen's colours may have changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/persistent.h"
#include "platform/home.h"

namespace ts {

class CHomeColor : public CPersistent {
 public:
  CHomeColor();
  ~CHomeColor() override;
  // The list refers to each colour by its address.
  CHomeColor(const CHomeColor&) = delete;
  CHomeColor& operator=(const CHomeColor&) = delete;

  // The value stays until the next resolution.
  void SetText(std::u16string_view newText);
  void CopyFrom(const CHomeColor& other);

  // The stream carries the text only; the value is resolved again on the device that loads it.
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream) override;

  // The registered colours in creation order. ColourAt checks the index like the list does;
  // null when no colour exists.
  static int32_t ColourCount();
  static CHomeColor* ColourAt(int32_t index);

  std::u16string text;  // empty: resolving keeps the value
  uint32_t value = kNoColour;
};

}  // namespace ts
