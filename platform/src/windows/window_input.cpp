// The input the emulator feeds in, and the loops that take it: the phone's top loop and the
// nested loop of every modal dialog, menu and message box.
#include <deque>
#include <memory>

#include "platform/host/windows.h"
#include "windows/window_core.h"

namespace platform::windows {

namespace {

struct InputSource {
  std::deque<InputEvent> waiting;
  // Shared, so that a hook that replaces itself stays alive while it runs.
  std::shared_ptr<IdleHook> idle;
};

InputSource& Source() {
  static InputSource source;
  return source;
}

void TypeText(Window* front, std::u16string_view text) {
  // A dialog's characters go to its focused control; a dialog without one has nowhere to type.
  const WindowObject* window = Lookup(front);
  if (!window) return;
  Window* target = window->kind == WindowKind::Dialog ? window->focus : front;
  for (const char16_t c : text) {
    if (!IsWindow(target)) return;
    SendMessage(target, WM_CHAR, c, 0);
  }
}

bool IsSoftKey(uint16_t key) { return key == VK_TSOFT1 || key == VK_TSOFT2; }

void PressKey(Window* front, uint16_t key) {
  if (Window* bar = GetMenuBar(front); bar && MenuBarPressKey(bar, key)) return;
  const WindowObject* window = Lookup(front);
  if (!window) return;  // a hot key may have closed it
  // A window without a bar shows no labels, so its soft keys do nothing; the home screen letters
  // and answers its own.
  if (IsSoftKey(key) && window->kind != WindowKind::Home && !window->menuBar) return;
  if (window->kind == WindowKind::Dialog) {
    DialogPressKey(front, key);
  } else {
    SendKeyStrokes(front, key);
  }
}

// Input for a loop that may be ended while it waits (a cancelled dialog): nullopt as soon as
// `ended` holds, so that the loop returns without taking another key.
std::optional<InputEvent> NextInputUnless(const std::function<bool()>& ended) {
  InputSource& source = Source();
  while (source.waiting.empty()) {
    if (ended && ended()) return std::nullopt;
    const std::shared_ptr<IdleHook> idle = source.idle;
    if (!idle || !(*idle)()) return std::nullopt;
  }
  InputEvent next = std::move(source.waiting.front());
  source.waiting.pop_front();
  return next;
}

}  // namespace

void PostKey(uint16_t key) { Source().waiting.push_back({InputEvent::Kind::Key, key, {}}); }

void PostText(std::u16string_view text) {
  Source().waiting.push_back({InputEvent::Kind::Text, 0, std::u16string(text)});
}

void ClearInput() { Source().waiting.clear(); }

void SetIdleHook(IdleHook hook) {
  Source().idle = hook ? std::make_shared<IdleHook>(std::move(hook)) : nullptr;
}

std::optional<InputEvent> NextInput() { return NextInputUnless(nullptr); }

void DispatchInput(const InputEvent& input) {
  Window* front = GetForegroundWindow();
  if (!front) return;
  // What the input sets off runs as the program whose window takes it.
  const ProgramScope program(GetWindowProgram(front));
  if (input.kind == InputEvent::Kind::Text) {
    TypeText(front, input.text);
  } else {
    PressKey(front, input.key);
  }
}

bool RunModalLoop(const std::function<bool()>& finished) {
  while (!finished()) {
    std::optional<InputEvent> input = NextInputUnless(finished);
    if (!input) return finished();
    DispatchInput(*input);
  }
  return true;
}

void RunMessageLoop() {
  RunModalLoop([] { return false; });
}

}  // namespace platform::windows
