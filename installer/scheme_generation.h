// Writes the band's copy of a scheme.
#pragma once

#include <string_view>

namespace ts {

// Reads the source scheme, transforms it and writes the result to the target in one atomic
// replace, in UTF-8 with a declaration that says so. False when the source is missing, not
// well-formed, has no "home" element or declares an encoding the reader does not know over bytes
// outside ASCII, or when the target cannot be written; the target then stays as it was.
bool GenerateScheme(std::u16string_view sourcePath, std::u16string_view targetPath);

}  // namespace ts
