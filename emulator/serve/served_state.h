// The state the web page reads beside the picture: the --state report with the frame's number in
// place of its drawing, and what the side panel shows (soft keys, clock, card, starts, usage).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "emulator/run/phone.h"

namespace tsemu {

nlohmann::ordered_json ServedStateOf(Phone& phone, uint64_t frame);

}  // namespace tsemu
