// The emulator's commands. Each returns the program's exit code: 0 done, 1 failed, 2 asked for
// wrongly.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "emulator/cli/command_line.h"

namespace tsemu {

// The reg command shows the line between 1 and 2: a key without a known root, or a dword that is
// not a number, gives 2, while a well-formed key that does not exist gives 1.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Passed by value, yet a copy holds only the two references, so a command writes to its caller's
// streams, and these must outlive the call.
struct Console {
  std::ostream& out;
  std::ostream& err;
};

int RunCommandLine(const std::vector<std::string>& args, Console console);

int Execute(const InitCommand& command, Console console);
int Execute(const InstallCommand& command, Console console);
int Execute(const RunCommand& command, Console console);
int Execute(const ExecCommand& command, Console console);
int Execute(const RegCommand& command, Console console);
int Execute(const ServeCommand& command, Console console);
int Execute(const ExportCommand& command, Console console);
int Execute(const ImportCommand& command, Console console);
int Execute(const PreviewCommand& command, Console console);
int Execute(const HelpCommand& command, Console console);
int Execute(const VersionCommand& command, Console console);

}  // namespace tsemu
