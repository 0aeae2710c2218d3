// Streams of the device: in memory, and over a device file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com.h"

namespace platform::streams {

// A growable stream in memory, starting at position 0.
ComPtr<IStream> CreateMemoryStream(std::vector<uint8_t> initial = {});
// The stream's whole content (for a memory stream made above).
std::vector<uint8_t> MemoryStreamBytes(IStream* stream);

enum class FileMode { Read, Write };  // Write creates or truncates
// nullptr when the file cannot be opened.
ComPtr<IStream> CreateFileStream(std::u16string_view devicePath, FileMode mode);

}  // namespace platform::streams
