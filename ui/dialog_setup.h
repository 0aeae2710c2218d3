// The one set-up step every settings dialog runs first on its initialisation: the shell's
// full-screen treatment, its controls stretched from the template's layout to the screen and
// lettered in the interface fonts, and its soft-key bar.
#pragma once

#include <cstdint>

#include "platform/modules.h"
#include "platform/windows.h"

namespace ts {

// Options of SetupDialog, a bit set.
constexpr uint32_t kSetupTakeOverBack = 1;  // Back reaches the dialog as hot-key messages
constexpr uint32_t kSetupScale = 2;         // controls stretched to the screen
constexpr uint32_t kSetupFonts = 4;         // controls lettered in the interface font
constexpr uint32_t kSetupBoldLabels = 8;    // with kSetupFonts: static labels in bold

// The option sets the dialogs use.
constexpr uint32_t kSetupEditor = kSetupTakeOverBack | kSetupScale | kSetupFonts | kSetupBoldLabels;
constexpr uint32_t kSetupList = kSetupScale | kSetupFonts | kSetupBoldLabels;
constexpr uint32_t kSetupPlain = kSetupScale | kSetupFonts;

// A static label with this id keeps the normal font among bold ones.
constexpr int kPlainLabelId = 0x8000;

// Runs the set-up on a dialog just created from its template. A menu-bar id of 0 makes no bar.
void SetupDialog(platform::modules::Module* instance, platform::windows::Window* dialog,
                 uint32_t menuBarId, uint32_t options);

// The procedure SetupDialog gives every edit box: the whole text is selected whenever the box
// gains the focus, so that typing replaces it.
intptr_t SelectAllOnFocus(platform::windows::Window* edit, uint32_t message, uintptr_t wParam,
                          intptr_t lParam);

}  // namespace ts
