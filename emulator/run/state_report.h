// The --state report: what the phone shows once its keys are done, as JSON.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

#include "emulator/run/phone.h"

namespace tsemu {

nlohmann::ordered_json StateOf(Phone& phone);
bool WriteState(Phone& phone, const std::filesystem::path& file);

}  // namespace tsemu
