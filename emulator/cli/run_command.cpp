#include "emulator/cli/commands.h"
#include "emulator/run/phone.h"
#include "emulator/run/state_report.h"

namespace tsemu {

int Execute(const RunCommand& command, Console console) {
  std::string error;
  std::unique_ptr<Phone> phone = Phone::Boot(command.device, error);
  if (!phone) {
    console.err << "tsemu: " << error << "\n";
    return kExitFailed;
  }
  int exit = kExitDone;
  // Taken as the keys leave the phone, with whatever they opened still on the screen.
  phone->Run(command.keys, [&] {
    if (command.shot && !phone->Screen().WritePng(*command.shot)) {
      console.err << "tsemu: cannot write " << command.shot->string() << "\n";
      exit = kExitFailed;
    }
    if (command.state && !WriteState(*phone, *command.state)) {
      console.err << "tsemu: cannot write " << command.state->string() << "\n";
      exit = kExitFailed;
    }
  });
  return exit;
}

}  // namespace tsemu
