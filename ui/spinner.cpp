/*
 * Builds a spinner from a list box and an up-down control bound to it as its buddy. The list is
 * filled with strings from the module, then with numbers, and the starting entry is selected last.
 */
#include "ui/spinner.h"

#include <string>

#include "platform/text.h"
#include "platform/window_controls.h"
#include "ui/resource_text.h"

namespace ts {

namespace {

namespace windows = platform::windows;
using windows::Window;

// Visible, wrapping and horizontal, with the arrow keys, at the right of its buddy, whose entries
// action opens as a full list.
constexpr uint32_t kSpinnerUpDownStyle =
    windows::WS_VISIBLE | windows::UDS_WRAP | windows::UDS_SETBUDDYINT | windows::UDS_ALIGNRIGHT |
    windows::UDS_ARROWKEYS | windows::UDS_HORZ | windows::UDS_EXPANDABLE;

Window* BindUpDown(Window* dialog, Window* list) {
  Window* upDown =
      windows::CreateChildWindow(dialog, u"msctls_updown32", u"", kSpinnerUpDownStyle, {}, 0);
  windows::PlaceAfter(upDown, list);
  // Names the buddy explicitly, so the arrows drive this list.
  windows::SendMessage(upDown, windows::UDM_SETBUDDY, reinterpret_cast<uintptr_t>(list), 0);
  return upDown;
}

std::u16string Decimal(int32_t number) { return platform::text::FromUtf8(std::to_string(number)); }

}  // namespace

void AddSpinnerEntry(Window* dialog, int listId, std::u16string_view entry) {
  // A string_view need not end in a terminator, which LB_ADDSTRING relies on, so the entry is
  // copied first.
  const std::u16string text(entry);
  windows::SendDlgItemMessage(dialog, listId, windows::LB_ADDSTRING, 0,
                              reinterpret_cast<intptr_t>(text.c_str()));
}

Window* CreateSpinner(platform::modules::Module* instance, Window* dialog, int listId,
                      uint32_t firstString, uint32_t lastString, int32_t firstNumber,
                      int32_t lastNumber, int32_t selectIndex) {
  Window* list = windows::GetDlgItem(dialog, listId);
  Window* upDown = BindUpDown(dialog, list);
  // A zero at either end means no strings. Both ends are included, and a missing string still adds
  // an empty entry, so an index stays id - firstString.
  if (firstString != 0 && lastString != 0) {
    for (uint32_t id = firstString; id <= lastString; ++id) {
      AddSpinnerEntry(dialog, listId, LoadResourceText(instance, id, kSpinnerEntryCapacity));
    }
  }
  // Numbers follow any strings: after two strings, the range 1 to 3 takes indices 2 to 4. A range
  // with 0 at either end adds nothing.
  if (firstNumber != 0 && lastNumber != 0) {
    for (int32_t number = firstNumber; number <= lastNumber; ++number) {
      AddSpinnerEntry(dialog, listId, Decimal(number));
    }
  }
  // Selection waits until the entries exist; a negative index selects nothing.
  if (selectIndex >= 0) windows::SendMessage(list, windows::LB_SETCURSEL, selectIndex, 0);
  return upDown;
}

Window* CreateSpinner(platform::modules::Module* instance, Window* dialog, int listId,
                      uint32_t firstString, uint32_t lastString, int32_t selectIndex) {
  // The two zeros switch the number range off.
  return CreateSpinner(instance, dialog, listId, firstString, lastString, 0, 0, selectIndex);
}

}  // namespace ts
