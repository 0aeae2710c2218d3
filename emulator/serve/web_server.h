// The web page's server: its page, the phone's picture and state, an event stream of its changes,
// and the requests that press keys, change the screen or reset the device. It listens on 127.0.0.1
// only and exchanges nothing with the phone but through the session.
#pragma once

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "emulator/serve/phone_session.h"
#include "emulator/serve/workbench_routes.h"

namespace httplib {
class Server;
struct Response;
}  // namespace httplib

namespace tsemu {

class WebServer {
 public:
  // previews: the workbench's, or null for a server that draws none.
  explicit WebServer(PhoneSession& session, ScreenPreviews* previews = nullptr);
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Takes 127.0.0.1:port, 0 for any free port; false, with the reason, when it cannot.
  bool Bind(int port, std::string& error);
  int Port() const { return port_; }
  // Answers requests on threads of its own until Stop.
  void Start();
  // Stops the session too, which ends the event streams at once.
  void Stop();

 private:
  void AddRoutes();
  // A part of the latest snapshot as the body.
  void ServeLatest(httplib::Response& response, std::string PhoneSnapshot::*part,
                   const char* contentType);
  void ServeEvents(httplib::Response& response);
  // 202 with the accepted body once the requests are queued.
  void QueueFor(httplib::Response& response, std::vector<PhoneRequest> requests,
                const nlohmann::json& accepted);

  PhoneSession& session_;
  WorkbenchRoutes workbench_;
  std::unique_ptr<httplib::Server> server_;
  std::thread listener_;
  std::atomic<bool> listenerEnded_ = false;
  int port_ = 0;
  int listenSocket_ = -1;
  std::atomic<int> eventStreams_ = 0;
};

}  // namespace tsemu
