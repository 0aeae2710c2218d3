// One-line routines on a dialog's controls, each given by its id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/windows.h"

namespace ts {

// Neither moves, sizes nor activates the control.
void ShowControl(platform::windows::Window* dialog, int id, bool shown);
void EnableControl(platform::windows::Window* dialog, int id, bool enabled);

// Sets the edit box's text and its input mode for plain text.
void SetEditText(platform::windows::Window* dialog, int id, std::u16string_view text);
// The box takes at most `length` characters as they are typed, so that a person sees the limit
// of the field the text goes into instead of finding it cut later.
void LimitEditText(platform::windows::Window* dialog, int id, size_t length);
// The box's text as a buffer of `capacity` characters holds it, the terminator included.
std::u16string GetEditText(platform::windows::Window* dialog, int id, size_t capacity);
// The longest text a model field takes from an edit box.
inline constexpr size_t kModelTextLength = 258;
// The box's text, at most the kModelTextLength characters, into the field.
void GetEditTextInto(platform::windows::Window* dialog, int id, std::u16string& field);

bool IsTicked(platform::windows::Window* dialog, int id);
void SetTicked(platform::windows::Window* dialog, int id, bool ticked);

// The selected entry of a spinner, -1 when none is selected. Setting a negative index does
// nothing.
int32_t GetSpinnerIndex(platform::windows::Window* dialog, int id);
void SetSpinnerIndex(platform::windows::Window* dialog, int id, int32_t index);

}  // namespace ts
