// The title a scheme shows in the installer's list, in the language of the device.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ts {

// The text of the last "title" element of the scheme's "home" whose "lang" is the language, else
// of its first "title". A language of 0 is the user's default user-interface language. False,
// and the title empty, when the file has no "home" element or it has no "title".
bool GetSchemeTitle(std::u16string_view schemePath, std::u16string& title, uint32_t language);

}  // namespace ts
