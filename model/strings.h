// Small text and path utilities shared across the plugin library and the installer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ts {

// Same length, and equal character by character after the device's upper-casing.
bool EqualNoCase(std::u16string_view a, std::u16string_view b);

// Turns every "/" into "\".
void NormalizeSlashes(std::u16string& path);

// True when the device reports attributes for the path (a file or a folder).
bool FileExists(std::u16string_view path);

// Adds 0.5 and truncates toward zero; values beyond the 32-bit range saturate, NaN gives 0.
int32_t RoundToInt(double value);

// "folder\name": one backslash between the two parts.
std::u16string JoinPath(std::u16string_view folder, std::u16string_view name);

}  // namespace ts
