// Which program each top-level window belongs to, and ending a program's modal windows from
// outside them (the phone's Home key and restart do that).
#include "platform/host/windows.h"
#include "windows/window_core.h"

namespace platform::windows {

namespace {

ProgramId& Running() {
  static ProgramId running = kShellProgram;
  return running;
}

}  // namespace

ProgramId CurrentProgram() { return Running(); }

ProgramScope::ProgramScope(ProgramId program) : previous_(std::exchange(Running(), program)) {}

ProgramScope::~ProgramScope() { Running() = previous_; }

void RunAsProgram(ProgramId program, const std::function<void()>& body) {
  const ProgramScope scope(program);
  body();
}

ProgramId GetWindowProgram(Window* window) {
  const WindowObject* top = TopLevelOf(Resolve(window));
  return top ? top->program : kShellProgram;
}

void CancelModalWindows(std::optional<ProgramId> program) {
  for (Window* handle : GetTopLevelWindows()) {
    WindowObject* window = Resolve(handle);
    if (!window || window->kind == WindowKind::Home) continue;
    if (program && window->program != *program) continue;
    if (window->extra && window->extra->CancelModal(handle)) continue;
    if (window->kind == WindowKind::Menu) DestroyWindow(handle);
  }
}

}  // namespace platform::windows
