// The host side of the device's files: the name patterns that folder searches match.
#pragma once

#include <string_view>

#include "platform/files.h"

namespace platform::files {

bool MatchesPattern(std::u16string_view name, std::u16string_view pattern);

}  // namespace platform::files
