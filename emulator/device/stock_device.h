// A new phone as it leaves the factory: the device folder, the stock Start menu, schemes and
// programs, the band's first configuration and the freshly built modules.
#pragma once

#include <filesystem>
#include <string>

#include "platform/device.h"
#include "platform/host/device.h"

namespace tsemu {

// Writes the device (replacing one that is there when replace is set) and leaves it closed.
// withBand also writes a scheme that carries the band and makes it the active one.
bool MakeStockDevice(const std::filesystem::path& folder, const platform::device::Config& config,
                     bool replace, bool withBand, std::string& error);

}  // namespace tsemu
