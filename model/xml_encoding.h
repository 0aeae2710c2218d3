// A document's declared encoding against the bytes that hold it. The reader decodes UTF-8, UTF-16
// and UTF-32 (told by a byte-order mark or by the form of the first characters) and ISO-8859-1
// (told by the declaration); every other text it takes byte for byte as UTF-8. The writer always
// writes UTF-8.
#pragma once

#include <pugixml.hpp>
#include <string_view>

namespace ts {

// Whether the characters the reader gets from text, were it taken as UTF-8, are those its
// declaration means: false when the declaration names another encoding while the text holds
// bytes outside ASCII, which that encoding would read otherwise.
bool ReadsAsDeclaredInUtf8(std::string_view text);

// A declaration at firstTopLevel that names an encoding other than UTF-8 names UTF-8 from now on,
// so that it tells the truth about the file the writer makes of it.
void DeclareUtf8(pugi::xml_node firstTopLevel);

}  // namespace ts
