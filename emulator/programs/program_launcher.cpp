#include "emulator/programs/program_launcher.h"

#include <algorithm>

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
  if (!module) return false;
  const auto entry =
      reinterpret_cast<ProgramEntry>(platform::modules::GetExport(module.get(), kProgramEntryName));
  if (!entry) return false;
  platform::modules::Module* self = module.get();
  const bool kept = std::any_of(modules_.begin(), modules_.end(),
                                [&](const ModuleReference& held) { return held.get() == self; });
  // A module started again gained a reference with the load; one is enough to keep it.
  if (!kept) modules_.push_back(std::move(module));
  // The program's exit code is its own affair; the start succeeded once its entry ran.
  entry(self, args.c_str());
  return true;
}

void ProgramLauncher::CloseAll() {
  for (platform::windows::Window* window : platform::windows::GetTopLevelWindows()) {
    if (platform::windows::IsWindow(window) &&
        platform::windows::GetWindowKind(window) != platform::windows::WindowKind::Home) {
      platform::windows::DestroyWindow(window);
    }
  }
}

}  // namespace tsemu
