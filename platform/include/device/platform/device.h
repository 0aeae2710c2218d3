// The running device's volumes. Its configuration (screen, language, version, colours, special
// folders) is the host's (platform/host/device.h); every platform service works on the device that
// is open.
#pragma once

#include <string_view>

namespace platform::device {

// The removable volume "\Storage Card". Taking it out makes its files vanish until it is put back.
constexpr std::u16string_view kStorageCard = u"\\Storage Card";

}  // namespace platform::device
