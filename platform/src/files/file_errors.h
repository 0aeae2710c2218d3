// The error that the device's file write operations leave for LastError.
#pragma once

#include <cstdint>
#include <optional>

#include "paths/device_paths.h"

namespace platform::files {

// Records the error and gives false, for `return Fail(...)`.
bool Fail(uint32_t error);
// Records success and gives true.
bool Succeed();
// The device's error for an errno of a failed host call.
uint32_t ErrorOfErrno(int error);

// Access denied when the resolved file carries the read-only attribute; nullopt when writing it
// may go ahead.
std::optional<uint32_t> RefuseReadOnly(const paths::Resolved& file);

}  // namespace platform::files
