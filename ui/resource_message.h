// The settings' message boxes: caption and text from the module's string table.
#pragma once

#include <cstdint>

#include "platform/modules.h"
#include "platform/ui.h"
#include "platform/windows.h"

namespace ts {

// The styles the dialogs show their messages with.
constexpr uint32_t kMessageError = platform::ui::MB_ICONHAND | platform::ui::MB_OK;
constexpr uint32_t kMessageQuestion = platform::ui::MB_ICONQUESTION | platform::ui::MB_YESNO;
constexpr uint32_t kMessageInfo = platform::ui::MB_ICONASTERISK | platform::ui::MB_OK;
constexpr uint32_t kMessageWarning = platform::ui::MB_ICONEXCLAMATION | platform::ui::MB_OK;

// Shows a modal message box over the owner and gives the button pressed (6 for Yes). A caption id
// of 0 names no string: the box then has an empty caption.
int ShowResourceMessage(platform::modules::Module* instance, platform::windows::Window* owner,
                        uint32_t captionId, uint32_t textId, uint32_t flags);

}  // namespace ts
