// The bodies of the page's POST requests, checked in full before anything of them reaches the
// phone: a request is applied whole or refused whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/serve/phone_session.h"

namespace tsemu {

inline constexpr size_t kMaxKeysPerRequest = 64;
inline constexpr size_t kMaxKeyBytes = 256;

// {"keys": ["down", "text:Games", ...]}: 1 to 64 key words, each one key of at most 256 bytes.
std::optional<std::vector<PhoneRequest>> ParseKeysRequest(std::string_view body,
                                                          std::string& error);
// {"confirm": true}: a fresh device in place of the one served.
bool ParseResetRequest(std::string_view body, std::string& error);
// {"width": 176, "height": 220}: one of the phone's screen sizes.
std::optional<ScreenSize> ParseScreenRequest(std::string_view body, std::string& error);

}  // namespace tsemu
