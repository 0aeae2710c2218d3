// device.json: the device's configuration as the host keeps it.
#pragma once

#include <optional>
#include <string>

#include "platform/device.h"
#include "platform/host/device.h"

namespace platform::device {

std::string ConfigToJson(const Config& config);
// A field that the text leaves out keeps its default; a special folder left out does not exist.
// nullopt (with the error) when the text is not a JSON object of the expected types.
std::optional<Config> ConfigFromJson(const std::string& json, std::string* error);

}  // namespace platform::device
