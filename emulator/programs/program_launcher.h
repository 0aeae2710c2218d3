// Starts the phone's programs for the shell. A program module runs in this process: its program
// entry opens its window over the home screen and returns, or runs to its end with a dialog of its
// own. Modules stay loaded while the phone runs, since their windows' procedures live in them.
//
// As a phone's shell starts a process and returns, a start only queues the program: it runs once
// the phone is idle again, after the caller (a plugin's action, the Start menu) has returned, so
// that a program with a loop of its own never holds the home screen inside that call. Each module
// is one program of the window system, whose windows are its own.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/windows.h"
#include "platform/modules.h"
#include "platform/windows.h"

namespace tsemu {

// The export every program module has: it starts the program with its command line.
inline constexpr const char* kProgramEntryName = "TsProgramMain";
using ProgramEntry = int (*)(platform::modules::Module* self, const char16_t* commandLine);

class ProgramLauncher {
 public:
  // Becomes the shell's program runner.
  ProgramLauncher();
  // Closes every program window, then lets go of the modules and of the shell.
  ~ProgramLauncher();
  ProgramLauncher(const ProgramLauncher&) = delete;
  ProgramLauncher& operator=(const ProgramLauncher&) = delete;

  // False when the file is no module or has no program entry.
  bool Start(const std::u16string& program, const std::u16string& args);
  // Runs the entries of the programs started since the last call, oldest first.
  void RunStarted();
  // Destroys every top-level window but the home screen, as ending every program does, and
  // forgets the starts not run yet.
  void CloseAll();

 private:
  struct ModuleFree {
    void operator()(platform::modules::Module* module) const;
  };
  using ModuleReference = std::unique_ptr<platform::modules::Module, ModuleFree>;

  struct Started {
    platform::modules::Module* module;
    platform::windows::ProgramId program;
    std::u16string args;
  };

  std::vector<ModuleReference> modules_;  // one reference each; a module's program is its place + 1
  std::deque<Started> started_;
};

}  // namespace tsemu
