#include <cstdlib>
#include <string>

#include "emulator/cli/commands.h"
#include "emulator/cli/plugin_check.h"
#include "emulator/serve/phone_session.h"
#include "emulator/serve/screen_previews.h"
#include "emulator/serve/served_phone.h"
#include "emulator/serve/stop_signals.h"
#include "emulator/serve/web_server.h"
#include "emulator/serve/workbench_routes.h"

namespace tsemu {

namespace {

// The device path as a shell reads it back: in single quotes unless it is plain.
std::string ShellWord(const std::string& word) {
  const bool plain = !word.empty() && word.find_first_not_of(
                                          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                          "0123456789_-./+:@%") == std::string::npos;
  if (plain) return word;
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// What starts this phone again for a page that lost it: scripts/run names itself, since it also
// builds and installs; otherwise this very command, on the port it took.
std::string StartCommandOf(const ServeCommand& command, int port) {
  if (const char* given = std::getenv("TSEMU_START_COMMAND"); given && *given) return given;
  return "tsemu serve " + ShellWord(command.device.string()) + " --port " + std::to_string(port);
}

}  // namespace

// The phone runs on this thread; the server and the signal watcher run beside it and reach it
// only through the session.
int Execute(const ServeCommand& command, Console console) {
  PhoneSession session;
  // Before any other thread starts, so that every thread leaves the signals to the watcher.
  StopSignals signals([&session] { session.Stop(); });
  std::string error;
  std::unique_ptr<ServedPhone> phone = ServedPhone::Boot(command.device, session, error);
  if (!phone) {
    console.err << "tsemu: " << error << "\n";
    return kExitFailed;
  }
  WarnOfUnregisteredPlugins(command.device, console.err);
  ScreenPreviews previews(session, RunningProgram());
  WebServer server(session, WorkbenchRoutes(session, &previews));
  if (!server.Bind(command.port, error)) {
    console.err << "tsemu: " << error << "\n";
    return kExitFailed;
  }
  session.SetStartCommand(StartCommandOf(command, server.Port()));
  server.Start();
  previews.Start();
  console.out << "tsemu: the phone is at http://127.0.0.1:" << server.Port() << "/" << std::endl;
  const bool ran = phone->Run(error);
  // First, so that pages waiting for a preview hear at once that none will come.
  previews.Stop();
  server.Stop();
  if (!ran) {
    console.err << "tsemu: " << error << "\n";
    return kExitFailed;
  }
  return kExitDone;
}

}  // namespace tsemu
