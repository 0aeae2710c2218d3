// The class that the COM runtime's test server module serves.
#pragma once

#include "platform/com.h"

inline constexpr CLSID kTestServerClass = {
    0x5B1E2A40, 0x93C7, 0x4D1F, {0x8A, 0x20, 0x6E, 0x41, 0x0C, 0x7B, 0x95, 0xD3}};
