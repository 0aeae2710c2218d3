// Which program each top-level window belongs to, and ending a program's modal windows from
// outside them (the phone's Home key and restart do that).
#include "window_core.h"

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
  Window* top = TopLevelOf(window);
  return IsWindow(top) ? top->program : kShellProgram;
}

void CancelModalWindows(std::optional<ProgramId> program) {
  for (Window* window : GetTopLevelWindows()) {
    if (!IsWindow(window) || window->kind == WindowKind::Home) continue;
    if (program && window->program != *program) continue;
    if (window->extra && window->extra->CancelModal(window)) continue;
    if (window->kind == WindowKind::Menu) DestroyWindow(window);
  }
}

}  // namespace platform::windows
