// The host side of the device's message boxes.
//
// A message box is answered by the device's user interface through a handler the emulator sets.
// Without one, answers queued beforehand come first, then the box's affirmative button. Every box
// asked for is kept, so that what the user would have seen can be checked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace platform::ui {

struct MessageBoxRequest {
  std::u16string text;
  std::u16string caption;  // empty: the device's default caption
  uint32_t style = MB_OK;
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest& box)>;
// An empty handler removes the one set before.
void SetMessageBoxHandler(MessageBoxHandler handler);

// Answers for the next boxes shown while no handler is set, in order.
void QueueMessageBoxAnswer(int answer);
// Every box shown so far, oldest first.
std::vector<MessageBoxRequest> ShownMessageBoxes();
// Forgets the boxes shown and the answers still queued.
void ClearMessageBoxes();

}  // namespace platform::ui
