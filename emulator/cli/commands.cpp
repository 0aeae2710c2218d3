#include "emulator/cli/commands.h"

namespace tsemu {

int RunCommandLine(const std::vector<std::string>& args, Console console) {
  std::string error;
  const auto command = ParseCommandLine(args, error);
  if (!command) {
    console.err << "tsemu: " << error << "\n" << UsageText();
    return kExitUsage;
  }
  return std::visit([&](const auto& chosen) { return Execute(chosen, console); }, *command);
}

}  // namespace tsemu
