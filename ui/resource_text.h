// Texts of a module's string table as the dialogs load them: into buffers of a fixed size, so
// that a longer text is cut to what the buffer holds. A missing string is an empty text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/modules.h"

namespace ts {

// Buffer sizes of the dialogs' texts, the terminator included.
constexpr size_t kTitleCapacity = 64;
constexpr size_t kHeaderCapacity = 63;
constexpr size_t kSpinnerEntryCapacity = 254;
constexpr size_t kMessageCapacity = 255;

// String `id` of the module, at most capacity - 1 characters; string 0 names no string.
std::u16string LoadResourceText(platform::modules::Module* instance, uint32_t id, size_t capacity);

}  // namespace ts
