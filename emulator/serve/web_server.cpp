#include "emulator/serve/web_server.h"

#include <sys/resource.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <thread>

#include "emulator/serve/connection_pool.h"
#include "emulator/serve/event_streams.h"
#include "emulator/serve/http_connection.h"
#include "emulator/serve/phone_routes.h"

namespace tsemu {

namespace {

namespace net = boost::asio;
using net::ip::tcp;
using namespace std::chrono_literals;

constexpr const char* kAddress = "127.0.0.1";
// Far beyond what pages need; each idle connection costs a few KiB and a file.
constexpr size_t kMaxConnections = 8192;
// Files the phone itself keeps open (its registry, fonts, the event streams) beside connections.
constexpr rlim_t kFilesOfThePhone = 128;
constexpr size_t kMaxEventStreams = 8;
constexpr auto kStreamWriteTimeout = 10s;
constexpr auto kKeepAliveInterval = 15s;
// After a failed accept (the process out of files, say) before the next one is tried.
constexpr auto kAcceptRetry = 50ms;

// The connections' bound, below the open-file limit raised as far as the system lets a process.
size_t ConnectionBound() {
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0) return 256;
  if (files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &files) != 0) getrlimit(RLIMIT_NOFILE, &files);
  }
  if (files.rlim_cur <= 2 * kFilesOfThePhone) return files.rlim_cur / 2;
  return std::min<size_t>(kMaxConnections, files.rlim_cur - kFilesOfThePhone);
}

std::vector<WebRoute> Joined(std::vector<WebRoute> routes, std::vector<WebRoute> more) {
  for (WebRoute& route : more) routes.push_back(std::move(route));
  return routes;
}

}  // namespace

struct WebServer::Listener {
  Listener(PhoneSession& session, std::vector<WebRoute> routes)
      : pool(ConnectionBound()),
        streams(kMaxEventStreams, kStreamWriteTimeout, DefaultHeaderLines()),
        context{0, std::move(routes), pool, streams, session, waits} {}

  void Accept() {
    acceptor.async_accept([this](boost::system::error_code error, tcp::socket socket) {
      if (!acceptor.is_open()) return;
      if (error) {
        retry.expires_after(kAcceptRetry);
        retry.async_wait([this](boost::system::error_code waited) {
          if (!waited) Accept();
        });
        return;
      }
      Admit(std::move(socket));
      Accept();
    });
  }

  void Admit(tcp::socket socket) {
    if (!pool.MakeRoom()) return;  // every connection is answering: this one is closed unserved
    boost::system::error_code ignored;
    // Headers and body leave at once rather than waiting for the page's delayed acknowledgement.
    socket.set_option(tcp::no_delay(true), ignored);
    std::make_shared<HttpConnection>(context, std::move(socket))->Start();
  }

  // Passes each change of the phone to the streams, and a keep-alive when none came for a while.
  void WatchChanges(PhoneSession& session) {
    uint64_t seen = 0;
    for (;;) {
      std::shared_ptr<const PhoneSnapshot> latest = session.WaitForChange(seen, kKeepAliveInterval);
      if (session.Stopped()) return;
      if (latest && latest->version > seen) {
        seen = latest->version;
        net::post(io, [this, latest] { streams.Publish(latest); });
      } else {
        net::post(io, [this] { streams.KeepAlive(); });
      }
    }
  }

  void CloseAll() {
    boost::system::error_code ignored;
    acceptor.close(ignored);
    retry.cancel();
    streams.CloseAll();
    pool.CloseAll();
  }

  // The pool and the streams outlive the context, whose handlers hold connections to the end.
  ConnectionPool pool;
  EventStreams streams;
  ServerContext context;
  net::io_context io{1};
  // Its threads end before io does, so that no work posts its answer to a context that is gone.
  WaitPool waits{kMaxWaitingAnswers};
  tcp::acceptor acceptor{io};
  net::steady_timer retry{io};
  std::thread server;
  std::thread changes;
};

WebServer::WebServer(PhoneSession& session, std::vector<WebRoute> moreRoutes)
    : session_(session),
      listener_(std::make_unique<Listener>(session,
                                           Joined(PhoneRoutes(session), std::move(moreRoutes)))) {}

WebServer::~WebServer() { Stop(); }

int WebServer::Port() const { return listener_->context.port; }

bool WebServer::Bind(int port, std::string& error) {
  tcp::acceptor& acceptor = listener_->acceptor;
  const tcp::endpoint endpoint(net::ip::make_address_v4(kAddress), static_cast<uint16_t>(port));
  boost::system::error_code failed;
  // Only SO_REUSEADDR, never SO_REUSEPORT, which would let a second server share a port in use.
  if (!acceptor.open(endpoint.protocol(), failed) &&
      !acceptor.set_option(tcp::acceptor::reuse_address(true), failed) &&
      !acceptor.bind(endpoint, failed) &&
      !acceptor.listen(net::socket_base::max_listen_connections, failed)) {
    listener_->context.port = acceptor.local_endpoint().port();
    return true;
  }
  boost::system::error_code ignored;
  acceptor.close(ignored);
  const std::string portText = "port " + std::to_string(port) + " on " + kAddress;
  error = failed == net::error::address_in_use
              ? portText + " is already in use"
              : "cannot listen on " + portText + ": " + failed.message();
  error += "; choose another with --port";
  return false;
}

void WebServer::Start() {
  Listener& listener = *listener_;
  listener.Accept();
  listener.server = std::thread([&listener] { listener.io.run(); });
  listener.changes = std::thread([&listener, this] { listener.WatchChanges(session_); });
}

void WebServer::Stop() {
  session_.Stop();
  Listener& listener = *listener_;
  if (listener.changes.joinable()) listener.changes.join();
  if (!listener.server.joinable()) return;
  // Once nothing is open, the context has no work left and its thread ends.
  net::post(listener.io, [&listener] { listener.CloseAll(); });
  listener.server.join();
}

}  // namespace tsemu
