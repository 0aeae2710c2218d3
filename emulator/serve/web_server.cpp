#include "emulator/serve/web_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "emulator/serve/api_requests.h"
#include "emulator/serve/connection_pool.h"
#include "emulator/serve/web_assets.h"
#include "emulator/serve/web_guard.h"

namespace tsemu {

namespace {

using nlohmann::json;

constexpr const char* kAddress = "127.0.0.1";
// Each open connection holds a thread, an event stream too; the bound keeps a flood of
// connections from taking the machine's memory, and lies far above what pages need.
constexpr size_t kMaxThreads = 512;
constexpr int kMaxEventStreams = 8;
constexpr auto kKeepAliveInterval = std::chrono::seconds(15);
// A page sends each request at once; a connection that sends nothing for this long is closed.
constexpr time_t kReadTimeoutSeconds = 2;

void Reply(httplib::Response& response, int status, const json& body) {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& response, int status, const std::string& reason) {
  Reply(response, status, {{"error", reason}});
}

std::string StatusReason(int status) {
  switch (status) {
    case 404:
      return "no such page";
    case 413:
      return "the body may hold at most " + std::to_string(kMaxPostBytes) + " bytes";
    default:
      return "request refused";
  }
}

// The whole state travels in the event, so a page needs no request of its own to show a change.
std::string StateEvent(const PhoneSnapshot& snapshot) {
  return "event: state\ndata: " + snapshot.state + "\n\n";
}

// Only SO_REUSEADDR: the library's default also sets SO_REUSEPORT, which would let a second
// server share a port that is in use instead of being refused.
void ExclusivePort(socket_t socket) {
  int yes = 1;
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

// The library listens with a backlog of 5, so a burst of connections would wait out the host's
// retries of a dropped handshake (a second and more); listening again only raises the backlog.
constexpr int kListenBacklog = 256;

}  // namespace

WebServer::WebServer(PhoneSession& session)
    : session_(session), server_(std::make_unique<httplib::Server>()) {
  // The library owns and deletes the queue it is given.
  server_->new_task_queue = [] { return new ConnectionPool(kMaxThreads); };
  server_->set_socket_options([this](socket_t socket) {
    ExclusivePort(socket);
    listenSocket_ = socket;
  });
  // Headers and body leave at once rather than waiting for the page's delayed acknowledgement.
  server_->set_tcp_nodelay(true);
  server_->set_read_timeout(kReadTimeoutSeconds, 0);
  server_->set_payload_max_length(kMaxPostBytes);
  // Idle connections of a page end soon, so that stopping never waits long for them.
  server_->set_keep_alive_timeout(1);
  server_->set_default_headers(
      {{"Cache-Control", "no-store"},
       {"X-Content-Type-Options", "nosniff"},
       {"Content-Security-Policy", "default-src 'self'; frame-ancestors 'none'"}});
  server_->set_pre_routing_handler(
      [this](const httplib::Request& request, httplib::Response& response) {
        const std::optional<Refusal> refusal = RefusalOf(request, port_);
        if (!refusal) return httplib::Server::HandlerResponse::Unhandled;
        Refuse(response, refusal->status, refusal->reason);
        return httplib::Server::HandlerResponse::Handled;
      });
  // The library's own refusals (no route, a body too large) get a reason in the same form.
  server_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
    if (response.body.empty()) Refuse(response, response.status, StatusReason(response.status));
  });
  AddRoutes();
}

WebServer::~WebServer() { Stop(); }

bool WebServer::Bind(int port, std::string& error) {
  errno = 0;  // the library keeps the reason to itself, but the failed call leaves it here
  if (port == 0) {
    port_ = server_->bind_to_any_port(kAddress);
  } else if (server_->bind_to_port(kAddress, port)) {
    port_ = port;
  }
  if (port_ > 0) {
    ::listen(listenSocket_, kListenBacklog);
    return true;
  }
  const std::string portText = "port " + std::to_string(port) + " on " + kAddress;
  error = errno == EADDRINUSE ? portText + " is already in use"
                              : "cannot listen on " + portText +
                                    (errno ? std::string(": ") + std::strerror(errno) : "");
  error += "; choose another with --port";
  return false;
}

// Returns once the server listens: the library's stop() does nothing to a server that has not
// started listening yet, so a stop that came sooner would leave it listening for ever.
void WebServer::Start() {
  listener_ = std::thread([this] {
    server_->listen_after_bind();
    listenerEnded_ = true;
  });
  while (!server_->is_running() && !listenerEnded_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void WebServer::Stop() {
  session_.Stop();
  server_->stop();
  if (listener_.joinable()) listener_.join();
}

void WebServer::AddRoutes() {
  using httplib::Request;
  using httplib::Response;
  for (const char* path : {"/", "/phone\\.js", "/phone\\.css", "/favicon\\.svg"}) {
    server_->Get(path, [](const Request& request, Response& response) {
      const WebAsset* asset = FindWebAsset(request.path);
      response.set_content(asset->body.data(), asset->body.size(), std::string(asset->contentType));
    });
  }
  server_->Get("/api/screen\\.png", [this](const Request&, Response& response) {
    const std::shared_ptr<const PhoneSnapshot> latest = session_.Latest();
    if (!latest) return Refuse(response, 503, "the phone has not started yet");
    response.set_content(latest->picture->Png(), "image/png");
  });
  server_->Get("/api/state", [this](const Request&, Response& response) {
    ServeLatest(response, &PhoneSnapshot::state, "application/json");
  });
  server_->Get("/api/events",
               [this](const Request&, Response& response) { ServeEvents(response); });
  server_->Post("/api/keys", [this](const Request& request, Response& response) {
    std::string error;
    std::optional<std::vector<PhoneRequest>> keys = ParseKeysRequest(request.body, error);
    if (!keys) return Refuse(response, 400, error);
    const size_t count = keys->size();
    QueueFor(response, std::move(*keys), {{"queued", count}});
  });
  server_->Post("/api/screen", [this](const Request& request, Response& response) {
    std::string error;
    const std::optional<ScreenSize> size = ParseScreenRequest(request.body, error);
    if (!size) return Refuse(response, 400, error);
    QueueFor(response, {*size}, {{"restarting", true}});
  });
  server_->Post("/api/reset", [this](const Request& request, Response& response) {
    std::string error;
    if (!ParseResetRequest(request.body, error)) return Refuse(response, 400, error);
    QueueFor(response, {ResetDevice{}}, {{"resetting", true}});
  });
}

void WebServer::ServeLatest(httplib::Response& response, std::string PhoneSnapshot::*part,
                            const char* contentType) {
  const std::shared_ptr<const PhoneSnapshot> latest = session_.Latest();
  if (!latest) return Refuse(response, 503, "the phone has not started yet");
  response.set_content((*latest).*part, contentType);
}

void WebServer::QueueFor(httplib::Response& response, std::vector<PhoneRequest> requests,
                         const nlohmann::json& accepted) {
  switch (session_.Queue(std::move(requests))) {
    case QueueResult::Queued:
      return Reply(response, 202, accepted);
    case QueueResult::Full:
      return Refuse(response, 429,
                    "the phone has " + std::to_string(kMaxPendingRequests) +
                        " keys waiting; send more once it has taken them");
    case QueueResult::Stopped:
      return Refuse(response, 503, "the phone is stopping");
  }
}

// The current state at once, then each change; a comment now and then keeps an idle connection
// open through proxies and tells a vanished client's thread to give up.
void WebServer::ServeEvents(httplib::Response& response) {
  if (++eventStreams_ > kMaxEventStreams) {
    --eventStreams_;
    return Refuse(response, 503, "too many pages are open");
  }
  auto sent = std::make_shared<std::optional<uint64_t>>();
  response.set_chunked_content_provider(
      "text/event-stream",
      [this, sent](size_t, httplib::DataSink& sink) {
        std::shared_ptr<const PhoneSnapshot> latest =
            sent->has_value() ? session_.WaitForChange(**sent, kKeepAliveInterval)
                              : session_.Latest();
        if (session_.Stopped()) return false;
        const bool fresh = latest && (!sent->has_value() || latest->version > **sent);
        std::string text = fresh ? StateEvent(*latest) : ": keep-alive\n\n";
        // A page that lost the server (a restart of tsemu, say) tries again after a second.
        if (!sent->has_value()) text.insert(0, "retry: 1000\n");
        if (fresh)
          *sent = latest->version;
        else if (!sent->has_value())
          *sent = 0;
        return sink.write(text.data(), text.size());
      },
      [this](bool) { --eventStreams_; });
}

}  // namespace tsemu
