// What a new phone carries for the shortcut band before its installer runs: the band's first
// configuration (default.xml beside the library) and, on request, a scheme that shows the band.
#pragma once

#include <string>
#include <string_view>

namespace tsemu {

inline constexpr std::u16string_view kBandFolder = u"\\Program Files\\Tamsel";
inline constexpr std::u16string_view kBandSchemePath =
    u"\\Application Data\\Home\\TShortcut.home.xml";

// default.xml: a few groups of the stock programs, through their Start menu shortcuts so that they
// show the programs' names; the recently used programs; the Start menu's programs as a folder; and
// the band's own settings and help.
bool WriteBandDefaultConfig(std::string& error);

// The default scheme with the band's eleven plugin elements in the place of the
// recently-used-programs plugin, written to kBandSchemePath.
bool WriteBandScheme(std::string& error);

}  // namespace tsemu
