// The home-screen schemes that come with the phone, in \Windows\.
#pragma once

#include <string>
#include <string_view>

namespace tsemu {

// The scheme a new phone starts with; also what the home screen shows when no scheme is set.
inline constexpr std::u16string_view kDefaultSchemePath = u"\\Windows\\Classic.home.xml";

// The stock scheme documents, written into \Windows\. False, with the reason, when one fails.
bool WriteStockSchemes(std::string& error);

// The document of the default scheme, for a home screen that has no scheme file to read.
std::string_view DefaultSchemeDocument();

}  // namespace tsemu
