// The home screen's colours: the scheme's own, else the device's, and the colour texts that
// plugins ask the home screen to turn into values.
#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string_view>

#include "platform/device.h"
#include "platform/home.h"

namespace tsemu {

struct HomePalette {
  COLORREF background = 0;
  COLORREF text = 0;
  COLORREF highlight = 0;
  COLORREF highlightText = 0;

  // The default element's "bgcolor" and "fgcolor", and those of its "format" child for the
  // "selected" state; a colour the scheme does not give in "#RRGGBB" form comes from the device.
  static HomePalette From(pugi::xml_node defaults, const platform::device::Config& device);

  // "COLOR_HOMETEXT", "COLOR_HOMEHIGHLIGHT", "COLOR_HOMEHIGHLIGHTTEXT" (in any case) and
  // "#RRGGBB"; nullopt for any other text.
  std::optional<COLORREF> Resolve(std::u16string_view colourText) const;
};

// "#RRGGBB" with hex digits in either case; nullopt for any other form.
std::optional<COLORREF> ParseHexColour(std::string_view text);
std::optional<COLORREF> ParseHexColour(std::u16string_view text);

}  // namespace tsemu
