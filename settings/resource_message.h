// The settings' message boxes: caption and text from the module's string table.
#pragma once

#include <cstdint>

#include "platform/modules.h"
#include "platform/windows.h"

namespace ts {

// The styles the dialogs show their messages with.
constexpr uint32_t kMessageError = 16;     // error icon, OK
constexpr uint32_t kMessageQuestion = 36;  // question icon, Yes and No
constexpr uint32_t kMessageInfo = 64;      // information icon, OK

// Shows a modal message box over the owner and gives the button pressed (6 for Yes). A caption id
// of 0 names no string: the box then has an empty caption.
int ShowResourceMessage(platform::modules::Module* instance, platform::windows::Window* owner,
                        uint32_t captionId, uint32_t textId, uint32_t flags);

}  // namespace ts
