// Lower-case mapping that agrees with the device's upper-case one, for keys that the platform
// stores folded (registry names, attribute rows).
#pragma once

#include <string>
#include <string_view>

namespace platform::text {

char16_t LowerChar(char16_t c);
// Two texts that are equal without regard to case fold to the same key.
std::u16string FoldCase(std::u16string_view text);

}  // namespace platform::text
