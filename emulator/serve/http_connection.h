// One connection to the server: its requests one after another, each read whole within the
// request timeout, checked by the guard, answered by its route and written within the write
// timeout. A body that would pass its route's limit is refused before more of it is read, chunked
// or not. A route's answer that waits is worked out on the wait pool and written on the server's
// thread when it comes; the connection reads nothing meanwhile. A request for the event stream
// hands the connection over to the streams.
#pragma once

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "emulator/serve/connection_pool.h"
#include "emulator/serve/event_streams.h"
#include "emulator/serve/phone_session.h"
#include "emulator/serve/wait_pool.h"
#include "emulator/serve/web_guard.h"
#include "emulator/serve/web_routes.h"

namespace tsemu {

// What every connection of one server shares; it lives as long as the server.
struct ServerContext {
  int port = 0;
  std::vector<WebRoute> routes;
  ConnectionPool& pool;
  EventStreams& streams;
  PhoneSession& session;
  WaitPool& waits;
};

// The header fields of every answer, the refusals and the event stream too.
void AddDefaultHeaders(boost::beast::http::response_header<>& header);
std::string DefaultHeaderLines();

class HttpConnection : public PooledConnection,
                       public std::enable_shared_from_this<HttpConnection> {
 public:
  HttpConnection(ServerContext& server, boost::asio::ip::tcp::socket socket);
  ~HttpConnection() override;

  void Start();
  void Close() override;

 private:
  void ReadRequest();
  void HeaderRead(boost::beast::error_code error);
  void ContinueIfAsked(const WebRoute& route);
  void ReadBody(const WebRoute& route);
  void BodyRead(const WebRoute& route, boost::beast::error_code error);
  void AnswerAfterWaiting(const AnswerNow& answer, WebRequest request, bool keepOpen);
  void OpenEventStream();
  void Refuse(const Refusal& refusal);
  // keepOpen false closes the connection once the answer is written.
  void Answer(const WebResponse& answer, bool keepOpen);
  void Written(boost::beast::error_code error, bool keepOpen);
  // Reads what the peer still sends for a moment before closing, so that the refusal it was
  // sent reaches it rather than being cut off by a reset.
  void Linger();
  void Drain();

  ServerContext& server_;
  boost::beast::tcp_stream stream_;
  boost::beast::flat_buffer buffer_;
  std::optional<RequestParser> parser_;
  boost::beast::http::response<boost::beast::http::string_body> answer_;
  size_t lingered_ = 0;
};

}  // namespace tsemu
