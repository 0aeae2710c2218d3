/*
 * Looks up dialog controls by id and reads or changes them through window messages, turning raw
 * message results into plain strings, flags and indices.
 */
#include "ui/control_routines.h"

#include "platform/window_controls.h"

namespace ts {

namespace {

namespace windows = platform::windows;

// The edit boxes' input mode for plain text.
constexpr intptr_t kTextInputMode = 3;

}  // namespace

void ShowControl(windows::Window* dialog, int id, bool shown) {
  windows::ShowWindow(windows::GetDlgItem(dialog, id), shown);
}

void EnableControl(windows::Window* dialog, int id, bool enabled) {
  windows::EnableWindow(windows::GetDlgItem(dialog, id), enabled);
}

void SetEditText(windows::Window* dialog, int id, std::u16string_view text) {
  windows::Window* edit = windows::GetDlgItem(dialog, id);
  windows::SetWindowText(edit, text);
  windows::SendMessage(edit, windows::EM_SETINPUTMODE, 0, kTextInputMode);
}

void LimitEditText(windows::Window* dialog, int id, size_t length) {
  windows::SendDlgItemMessage(dialog, id, windows::EM_LIMITTEXT, length, 0);
}

std::u16string GetEditText(windows::Window* dialog, int id, size_t capacity) {
  std::u16string text = windows::GetWindowText(windows::GetDlgItem(dialog, id));
  // Without this check, capacity - 1 would wrap round to a huge size. For a capacity of 4,
  // "abcdef" becomes "abc".
  if (capacity == 0) return {};
  if (text.size() >= capacity) text.resize(capacity - 1);
  return text;
}

void GetEditTextInto(windows::Window* dialog, int id, std::u16string& field) {
  // The extra one is room for the terminator, so the field receives up to 258 characters.
  field = GetEditText(dialog, id, kModelTextLength + 1);
}

bool IsTicked(windows::Window* dialog, int id) {
  // Only the checked state counts; an indeterminate box reads as not ticked.
  return windows::SendDlgItemMessage(dialog, id, windows::BM_GETCHECK, 0, 0) ==
         windows::BST_CHECKED;
}

void SetTicked(windows::Window* dialog, int id, bool ticked) {
  windows::SendDlgItemMessage(dialog, id, windows::BM_SETCHECK,
                              ticked ? windows::BST_CHECKED : windows::BST_UNCHECKED, 0);
}

int32_t GetSpinnerIndex(windows::Window* dialog, int id) {
  const intptr_t index = windows::SendDlgItemMessage(dialog, id, windows::LB_GETCURSEL, 0, 0);
  // A list box reports no selection as a negative value, which is brought to -1 here.
  return index < 0 ? -1 : static_cast<int32_t>(index);
}

void SetSpinnerIndex(windows::Window* dialog, int id, int32_t index) {
  // LB_SETCURSEL with -1 would clear the selection, so a negative index stops here and the present
  // entry stays selected.
  if (index < 0) return;
  windows::SendDlgItemMessage(dialog, id, windows::LB_SETCURSEL, static_cast<uintptr_t>(index), 0);
}

}  // namespace ts
