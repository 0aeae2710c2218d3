// Paths are held to the device's own limit, so that no path the engine builds is one the device
// would cut short into a path that names something else.
#pragma once

#include <cstddef>

namespace ts {

// The longest path the device accepts (its buffers hold one more, the terminator).
constexpr size_t kMaxPathLength = 259;

}  // namespace ts
