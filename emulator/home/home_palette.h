// The home screen's colours: the scheme's own, else the device's, and the colour texts that
// plugins ask the home screen to turn into values.
//
// A selected plugin is painted over the selection colour in the selection's text colour
// ("COLOR_HOMEHIGHLIGHTTEXT"). What a selected plugin marks its own selected item with
// ("COLOR_HOMEHIGHLIGHT") is the home screen's background: a mark inside the selection then
// stands out from it as clearly as the selection stands out from the rest of the home screen, so
// a scheme whose selection can be seen has marks that can be seen too.
#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string_view>

#include "platform/device.h"
#include "platform/home.h"
#include "platform/host/device.h"

namespace tsemu {

struct HomePalette {
  COLORREF background = 0;     // behind every plugin; also "COLOR_HOMEHIGHLIGHT"
  COLORREF text = 0;           // "COLOR_HOMETEXT"
  COLORREF selection = 0;      // the fill of the selected plugin
  COLORREF selectionText = 0;  // "COLOR_HOMEHIGHLIGHTTEXT"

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
