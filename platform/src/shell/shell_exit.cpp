// Restart and power-off requests of the device.
#include <utility>

#include "platform/host/shell.h"
#include "platform/shell.h"

namespace platform::shell {

namespace {

struct ExitState {
  SystemExitHandler handler;
  std::vector<SystemExit> requests;
};

ExitState& State() {
  static ExitState state;
  return state;
}

}  // namespace

void SetSystemExitHandler(SystemExitHandler handler) { State().handler = std::move(handler); }

bool RequestSystemExit(SystemExit request) {
  // Recorded before the handler runs, so a request it refuses is listed too.
  State().requests.push_back(request);
  // A copy, so that a handler may install another one while it runs.
  SystemExitHandler handler = State().handler;
  // Without a handler the request counts as accepted.
  return handler ? handler(request) : true;
}

std::vector<SystemExit> SystemExitRequests() { return State().requests; }

void ClearSystemExitRequests() { State().requests.clear(); }

}  // namespace platform::shell
