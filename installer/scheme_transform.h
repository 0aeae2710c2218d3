// Turns a home-screen scheme into one that shows the band: the band's eleven plugin elements take
// the place of the platform's recently-used-programs plugin, or join the scheme's other plugins,
// and the scheme is titled and signed as the band's.
#pragma once

#include <string_view>

#include "model/xml_dom.h"
#include "platform/home.h"

namespace ts {

inline constexpr std::u16string_view kSchemeTitle = u"Tamsel Shortcut";
inline constexpr std::u16string_view kSchemeAuthor = u"Tamsel Mobile Software";
inline constexpr std::u16string_view kSchemeContactUrl = u"http://www.tamsel.example/";

// False, and the document unchanged, when it has no "home" element.
bool TransformScheme(const XmlDocument& document);

}  // namespace ts
