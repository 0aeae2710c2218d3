// The state the web page reads beside the picture: the --state report with the frame's number in
// place of its drawing, what the side panel shows (soft keys, clock, card, starts, usage), how
// many requests are done and the command that starts the phone again.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "emulator/run/phone.h"
#include "emulator/serve/phone_session.h"

namespace tsemu {

nlohmann::ordered_json ServedStateOf(Phone& phone, uint64_t frame, const PhoneSession& session);

}  // namespace tsemu
