#include "emulator/programs/program_launcher.h"

#include <algorithm>

#include "platform/host/shell.h"
#include "platform/host/windows.h"
#include "platform/shell.h"
#include "platform/windows.h"

namespace tsemu {

void ProgramLauncher::ModuleFree::operator()(platform::modules::Module* module) const {
  platform::modules::Free(module);
}

ProgramLauncher::ProgramLauncher() {
  platform::shell::SetProgramRunner(
      [this](const std::u16string& program, const std::u16string& args) {
        return Start(program, args);
      });
}

ProgramLauncher::~ProgramLauncher() {
  platform::shell::SetProgramRunner(nullptr);
  CloseAll();
  modules_.clear();
}

bool ProgramLauncher::Start(const std::u16string& program, const std::u16string& args) {
  ModuleReference module(platform::modules::Load(program));
  if (!module || !platform::modules::GetExport(module.get(), kProgramEntryName)) return false;
  platform::modules::Module* self = module.get();
  auto kept = std::find_if(modules_.begin(), modules_.end(),
                           [&](const ModuleReference& held) { return held.get() == self; });
  // A module started again gained a reference with the load; one is enough to keep it.
  if (kept == modules_.end()) {
    modules_.push_back(std::move(module));
    kept = modules_.end() - 1;
  }
  const auto id = static_cast<platform::windows::ProgramId>(kept - modules_.begin() + 1);
  started_.push_back({self, id, args});
  return true;
}

// An entry may run a loop of its own that asks for the next start: each is taken off first.
void ProgramLauncher::RunStarted() {
  while (!started_.empty()) {
    const Started next = std::move(started_.front());
    started_.pop_front();
    const auto entry = reinterpret_cast<ProgramEntry>(
        platform::modules::GetExport(next.module, kProgramEntryName));
    // The program's exit code is its own affair.
    platform::windows::RunAsProgram(next.program, [&] { entry(next.module, next.args.c_str()); });
  }
}

void ProgramLauncher::CloseAll() {
  started_.clear();
  for (platform::windows::Window* window : platform::windows::GetTopLevelWindows()) {
    if (platform::windows::IsWindow(window) &&
        platform::windows::GetWindowKind(window) != platform::windows::WindowKind::Home) {
      platform::windows::DestroyWindow(window);
    }
  }
}

}  // namespace tsemu
