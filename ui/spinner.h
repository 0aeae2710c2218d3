// Spinners: one-line option lists that show one entry at a time and step through their entries
// with left and right, wrapping at both ends. A spinner is a list box with an up-down control
// bound to it as its buddy.
#pragma once

#include <cstdint>

#include "platform/modules.h"
#include "platform/windows.h"

namespace ts {

// Makes the list box `listId` of the dialog a spinner and gives the up-down control made for it.
// The entries are the strings firstString to lastString (when both are non-zero), then the
// numbers firstNumber to lastNumber (when both are non-zero); the entry at selectIndex is
// selected, and none when selectIndex is negative.
platform::windows::Window* CreateSpinner(platform::modules::Module* instance,
                                         platform::windows::Window* dialog, int listId,
                                         uint32_t firstString, uint32_t lastString,
                                         int32_t firstNumber, int32_t lastNumber,
                                         int32_t selectIndex);

// The same with strings only.
platform::windows::Window* CreateSpinner(platform::modules::Module* instance,
                                         platform::windows::Window* dialog, int listId,
                                         uint32_t firstString, uint32_t lastString,
                                         int32_t selectIndex);

// Appends one entry to a spinner.
void AddSpinnerEntry(platform::windows::Window* dialog, int listId, std::u16string_view entry);

}  // namespace ts
