// The host side of the device's shell: the emulator starts the programs and carries out restart
// and power-off requests, every start and request is recorded so that it can be checked, and the
// launch history can be written as starts would write it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/shell.h"

namespace platform::shell {

// Starts a program on the device; the emulator sets it. False when the program did not start.
using ProgramRunner =
    std::function<bool(const std::u16string& program, const std::u16string& args)>;
// An empty runner removes the one set before; without one, starts are only recorded.
void SetProgramRunner(ProgramRunner runner);

// The programs started in this process, oldest first (at most kLaunchedKept, the latest).
constexpr size_t kLaunchedKept = 32;
std::vector<Launch> Launched();
void ClearLaunched();

// Shows the shell's message for each start that failed since the last call (the file is not
// there, nothing opens its type, the program does not start), oldest first, each a message box
// titled with the name of what was started. The emulator calls it once whatever asked for the
// start has returned, as a phone's shell shows the message after the call.
void ShowFailedStarts();
// Forgets the messages not shown yet: a restart, or a caller that reports the failure itself.
void ClearFailedStarts();

// Puts a start at the front of the launch history (LaunchHistory), replacing an older entry of
// the same program, as every start does.
void AddToLaunchHistory(const Launch& launch);

// Carries out a request; the emulator sets it. False when the request was refused.
using SystemExitHandler = std::function<bool(SystemExit request)>;
// An empty handler removes the one set before.
void SetSystemExitHandler(SystemExitHandler handler);
// Every request, oldest first.
std::vector<SystemExit> SystemExitRequests();
void ClearSystemExitRequests();

}  // namespace platform::shell
