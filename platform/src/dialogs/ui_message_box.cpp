#include <deque>
#include <utility>

#include "platform/host/ui.h"
#include "platform/ui.h"
#include "platform/windows.h"

namespace platform::ui {

namespace {

struct MessageBoxState {
  MessageBoxHandler handler;
  std::deque<int> queuedAnswers;
  std::vector<MessageBoxRequest> shown;
};

MessageBoxState& State() {
  static MessageBoxState state;
  return state;
}

// What a user who agrees to everything would press.
int AffirmativeAnswer(uint32_t style) {
  switch (style & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return IDYES;
    case MB_ABORTRETRYIGNORE:
    case MB_RETRYCANCEL:
      return IDRETRY;
    default:
      return IDOK;
  }
}

}  // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) { State().handler = std::move(handler); }

int ShowMessageBox(std::u16string_view text, std::u16string_view caption, uint32_t style) {
  MessageBoxState& state = State();
  MessageBoxRequest box{std::u16string(text), std::u16string(caption), style};
  state.shown.push_back(box);
  if (state.handler) {
    // A copy, so that a handler that replaces itself while its box is open stays alive.
    MessageBoxHandler handler = state.handler;
    return handler(box);
  }
  if (!state.queuedAnswers.empty()) {
    int answer = state.queuedAnswers.front();
    state.queuedAnswers.pop_front();
    return answer;
  }
  // With windows on the screen the user answers a real box.
  if (!windows::GetTopLevelWindows().empty()) {
    return windows::MessageBox(windows::GetForegroundWindow(), text, caption, style);
  }
  return AffirmativeAnswer(style);
}

void QueueMessageBoxAnswer(int answer) { State().queuedAnswers.push_back(answer); }

std::vector<MessageBoxRequest> ShownMessageBoxes() { return State().shown; }

void ClearMessageBoxes() {
  State().shown.clear();
  State().queuedAnswers.clear();
}

}  // namespace platform::ui
