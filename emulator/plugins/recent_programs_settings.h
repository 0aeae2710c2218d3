// What a scheme says of the recently-used-programs plugin: its "mru" element (icon size, how many
// buttons, where the icons start), its "appname" element (where the selected program's name goes),
// and the fonts and colours of the scheme's default element.
//
// Offsets are pixels of an upright screen; on the wide screen (320 pixels) they are scaled by 4/3,
// as the band scales them down when it writes them.
#pragma once

#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>

#include "emulator/plugins/plugin_settings.h"
#include "platform/graphics.h"

namespace tsemu {

struct Offset {
  int32_t x = 0;
  int32_t y = 0;
};

struct RecentProgramsSettings {
  PluginSettings frame;  // height, paddings, bottom border
  int32_t iconSize = 32;
  int32_t maxButtons = 5;
  Offset icons;                   // from the padded top-left corner of the plugin's area
  std::optional<Offset> caption;  // from the icons' top-left corner; none: no name is shown
  platform::graphics::FontDescription font;  // an empty face keeps the face painted with
  std::u16string textColour;                 // colour texts of the scheme, resolved by the host
  std::u16string selectedTextColour;

  // The default element first, then the plugin's own element and its children.
  static RecentProgramsSettings From(pugi::xml_node element, pugi::xml_node defaults,
                                     int screenWidth);
};

}  // namespace tsemu
