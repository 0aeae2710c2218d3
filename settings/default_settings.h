// The default settings: the options of the whole group set (display mode, tab strip, highlight
// colour, the groups' default ordering, caption placement and visible icons, font and icon
// size). It edits the settings window's working copy directly, so cancelling the settings window
// still discards what it changed.
#pragma once

#include <string_view>

#include "model/tab_set.h"
#include "platform/windows.h"

namespace ts {

// True when the user accepted the dialog; the set then holds the edited options.
bool ShowDefaultSettings(platform::windows::Window* owner, CTabSet& set);

// A colour as the dialog takes it: "#" and six hexadecimal digits, in either letter case.
bool IsHighlightColourText(std::u16string_view text);

}  // namespace ts
