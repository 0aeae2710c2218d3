// The host side of the device's registry: roots named as the emulator's commands and the device's
// provisioning documents write them.
#pragma once

#include <optional>
#include <string_view>

#include "platform/registry.h"

namespace platform::registry {

std::optional<Root> ParseRoot(std::u16string_view name);  // "HKEY_CURRENT_USER", "HKCU", ...

}  // namespace platform::registry
