#include "emulator/cli/commands.h"
#include "emulator/cli/plugin_check.h"
#include "emulator/run/phone.h"
#include "emulator/run/state_report.h"
#include "platform/host/screen.h"
#include "platform/text.h"

namespace tsemu {

namespace {

// Boots the phone and hands it to drive, which runs the keys with the report as their end.
// drive gives false, with the reason, when it could not run the keys at all.
int Boot(const RunCommand& command, Console console,
         const std::function<bool(Phone&, const std::function<void()>&, std::string&)>& drive) {
  std::string error;
  std::unique_ptr<Phone> phone = Phone::Boot(command.device, error);
  if (!phone) {
    console.err << "tsemu: " << error << "\n";
    return kExitFailed;
  }
  WarnOfUnregisteredPlugins(command.device, console.err);
  int exit = kExitDone;
  // Taken as the keys leave the phone, with whatever they opened still on the screen.
  const std::function<void()> report = [&] {
    if (command.shot && !platform::screen::WritePng(phone->Screen(), *command.shot)) {
      console.err << "tsemu: cannot write " << command.shot->string() << "\n";
      exit = kExitFailed;
    }
    if (command.state && !WriteState(*phone, *command.state)) {
      console.err << "tsemu: cannot write " << command.state->string() << "\n";
      exit = kExitFailed;
    }
  };
  if (!drive(*phone, report, error)) {
    console.err << "tsemu: " << error << "\n";
    return kExitFailed;
  }
  return exit;
}

}  // namespace

int Execute(const RunCommand& command, Console console) {
  return Boot(command, console,
              [&](Phone& phone, const std::function<void()>& report, std::string&) {
                phone.Run(command.keys, report);
                return true;
              });
}

int Execute(const ExecCommand& command, Console console) {
  return Boot(command.run, console,
              [&](Phone& phone, const std::function<void()>& report, std::string& error) {
                const bool started = phone.RunAfterStarting(platform::text::FromUtf8(command.path),
                                                            platform::text::FromUtf8(command.args),
                                                            command.run.keys, report);
                if (!started) error = "cannot start " + command.path;
                return started;
              });
}

}  // namespace tsemu
