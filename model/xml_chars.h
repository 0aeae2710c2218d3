// The characters a saved document may hold: XML 1.0 allows tab, line feed, carriage return and
// every character from U+0020 on except the surrogates, U+FFFE and U+FFFF.
#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace ts {

// Whether the text is printable ASCII, tab, line feed and carriage return only: such a text is
// always storable as it stands.
bool IsPlainXmlText(std::string_view text);

// The UTF-8 text with every character XML 1.0 cannot hold, and every byte sequence that is not
// UTF-8, replaced by U+FFFD; nullopt when the text needs no change.
std::optional<std::string> XmlStorableText(std::string_view text);

// Makes the names and values of node and everything under it storable, so that the document
// prints as well-formed XML and loads again.
void MakeXmlStorable(pugi::xml_node node);

}  // namespace ts
