#include "platform/ui.h"

namespace platform::ui {

namespace {
// One cursor for the whole device, as on the phone: showing it twice and hiding it once hides it.
bool waitCursorShown = false;
}  // namespace

void SetWaitCursor(bool shown) { waitCursorShown = shown; }

bool IsWaitCursorShown() { return waitCursorShown; }

}  // namespace platform::ui
