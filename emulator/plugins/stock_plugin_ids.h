// Class identifiers of the home-screen plugins that come with the phone.
#pragma once

#include <string_view>

namespace tsemu {

// The recently-used-programs plugin.
inline constexpr std::u16string_view kRecentProgramsPluginClsid =
    u"{79EFB752-CB70-446d-B317-499723482B3D}";
// The date and time plugin.
inline constexpr std::u16string_view kDateTimePluginClsid =
    u"{837FC251-FE69-43ad-84E0-EBCEDEBA0884}";

}  // namespace tsemu
