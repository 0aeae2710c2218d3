// The device's first user-interface services: the message box and the wait cursor. How a box is
// answered is the host's (platform/host/ui.h).
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::ui {

// Buttons (the low four bits of the style).
constexpr uint32_t MB_OK = 0x0;
constexpr uint32_t MB_OKCANCEL = 0x1;
constexpr uint32_t MB_ABORTRETRYIGNORE = 0x2;
constexpr uint32_t MB_YESNOCANCEL = 0x3;
constexpr uint32_t MB_YESNO = 0x4;
constexpr uint32_t MB_RETRYCANCEL = 0x5;
constexpr uint32_t MB_TYPEMASK = 0xF;
// Icons.
constexpr uint32_t MB_ICONHAND = 0x10;
constexpr uint32_t MB_ICONQUESTION = 0x20;
constexpr uint32_t MB_ICONEXCLAMATION = 0x30;
constexpr uint32_t MB_ICONASTERISK = 0x40;
constexpr uint32_t MB_ICONMASK = 0xF0;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows a box and gives the button chosen (IDOK, IDYES, ...).
int ShowMessageBox(std::u16string_view text, std::u16string_view caption, uint32_t style);

// The wait cursor, shown while the device is busy.
void SetWaitCursor(bool shown);
bool IsWaitCursorShown();

// Shows the wait cursor for as long as it lives, however the scope is left; the cursor then goes
// back to what it was, so that a busy step inside another leaves it up for the outer one.
class WaitCursor {
 public:
  WaitCursor() : wasShown_(IsWaitCursorShown()) { SetWaitCursor(true); }
  ~WaitCursor() { SetWaitCursor(wasShown_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool wasShown_;
};

}  // namespace platform::ui
