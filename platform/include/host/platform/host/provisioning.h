// The host side of the device's configuration manager: the home screen hears of new settings.
#pragma once

#include <functional>

#include "platform/provisioning.h"

namespace platform::provisioning {

// Told after every document that wrote a value through the "Home" provider, also one that set a
// value to what it already was, so that the home screen takes up its settings at once, as the
// phone's does. nullptr stops the telling.
void SetHomeSettingsListener(std::function<void()> listener);

}  // namespace platform::provisioning
