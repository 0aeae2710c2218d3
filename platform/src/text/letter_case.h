// Case folding, for keys that the platform stores folded (registry names, attribute rows).
#pragma once

#include <string>
#include <string_view>

#include "platform/text.h"

namespace platform::text {

// Two texts that are equal without regard to case fold to the same key.
std::u16string FoldCase(std::u16string_view text);

}  // namespace platform::text
