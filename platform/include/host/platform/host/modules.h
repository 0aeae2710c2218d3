// Modules built into the running program.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/modules.h"

namespace platform::modules {

// Code linked into the running program (tests, the emulator's own programs) registers itself as a
// module under a device path so that it has a handle, a file name and resources like a loaded one.
Module* RegisterBuiltin(std::u16string_view devicePath, std::span<const uint8_t> resources);

}  // namespace platform::modules
