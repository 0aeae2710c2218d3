// The web page's server: its page, the phone's picture and state, an event stream of its changes,
// the requests that press keys, change the screen or reset the device, and the routes given beside
// them (the workbench's). It listens on 127.0.0.1 only and exchanges nothing with the phone but
// through the session. One thread serves every connection as its data comes, so no connection,
// however slow or idle, holds up another; answers that wait are worked out on a few threads beside
// it (at most kMaxWaitingAnswers at once, beyond that 503).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "emulator/serve/phone_session.h"
#include "emulator/serve/web_routes.h"

namespace tsemu {

// Far beyond the pages' one preview wait and one upload each.
inline constexpr size_t kMaxWaitingAnswers = 16;

class WebServer {
 public:
  // The phone's routes, and beside them those given.
  explicit WebServer(PhoneSession& session, std::vector<WebRoute> moreRoutes = {});
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Takes 127.0.0.1:port, 0 for any free port; false, with the reason, when it cannot.
  bool Bind(int port, std::string& error);
  int Port() const;
  // Answers requests on threads of its own until Stop.
  void Start();
  // Stops the session too, and ends every connection and event stream at once.
  void Stop();

 private:
  struct Listener;
  PhoneSession& session_;
  std::unique_ptr<Listener> listener_;
};

}  // namespace tsemu
