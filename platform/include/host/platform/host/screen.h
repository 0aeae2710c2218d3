// The device's screen written to the host.
#pragma once

#include <filesystem>

#include "platform/screen.h"

namespace platform::screen {

// What the screen shows, as a PNG file; false when the file cannot be written.
bool WritePng(const Screen& screen, const std::filesystem::path& hostPath);

}  // namespace platform::screen
