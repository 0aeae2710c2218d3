/*
 * Opens the device, installs the built modules into it and closes it again before reporting. A
 * device that does not open ends the command before anything is installed.
 */
#include "emulator/cli/commands.h"
#include "emulator/device/module_installer.h"
#include "platform/host/device.h"
#include "platform/text.h"

namespace tsemu {

int Execute(const InstallCommand& command, Console console) {
  std::string error;
  if (!platform::device::Open(command.device, &error)) {
    console.err << "tsemu: " << error << "\n";
    return kExitFailed;
  }
  std::vector<std::u16string> installed;
  const bool done = InstallModules(BuiltModuleFolder(), installed, error);
  platform::device::Close();
  // Printed whether or not done is true, so a failed run still shows the paths that were collected
  // before it gave up.
  for (const std::u16string& path : installed) {
    console.out << "installed " << platform::text::ToUtf8(path) << "\n";
  }
  if (done) return kExitDone;
  console.err << "tsemu: " << error << "\n";
  return kExitFailed;
}

}  // namespace tsemu
