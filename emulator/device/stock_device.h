// A new phone as it leaves the factory: the device folder, the stock Start menu, schemes and
// programs, the band's first configuration and the freshly built modules.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/device.h"
#include "platform/host/device.h"

namespace tsemu {

// Builds the device beside the folder, to be put in its place by Commit (replacing one that is
// there only when replace is set), and leaves it closed; nullptr with the reason when it cannot.
// withBand also writes a scheme that carries the band and makes it the active one.
std::unique_ptr<platform::device::Replacement> BuildStockDevice(
    const std::filesystem::path& folder, const platform::device::Config& config, bool replace,
    bool withBand, std::string& error);

// Builds the device and puts it in place: on any failure the folder is as it was.
bool MakeStockDevice(const std::filesystem::path& folder, const platform::device::Config& config,
                     bool replace, bool withBand, std::string& error);

}  // namespace tsemu
