// The phone's routes: its page and assets, its picture and state, and the requests that press
// keys, change the screen or reset the device. The event stream is the server's own.
#pragma once

#include <vector>

#include "emulator/serve/phone_session.h"
#include "emulator/serve/web_routes.h"

namespace tsemu {

inline constexpr const char* kEventsPath = "/api/events";

std::vector<WebRoute> PhoneRoutes(PhoneSession& session);

}  // namespace tsemu
