#include "emulator/serve/http_connection.h"

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <cstdint>
#include <limits>

#include "emulator/serve/phone_routes.h"

namespace tsemu {

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using namespace std::chrono_literals;

// A page sends each request whole at once; a connection whose next request's header has not come
// this long after it opened or after its last answer is closed, a dribbling one too, and so is
// one whose body has not come this long after its header.
constexpr auto kRequestTimeout = 5s;
// An answer that the peer does not take this long is given up with its connection.
constexpr auto kWriteTimeout = 10s;
constexpr uint32_t kHeaderLimit = 8 * 1024;
constexpr auto kLingerTime = 1s;
constexpr size_t kLingerBytes = 256 * 1024;

constexpr std::pair<std::string_view, std::string_view> kDefaultHeaders[] = {
    {"Cache-Control", "no-store"},
    {"X-Content-Type-Options", "nosniff"},
    {"Content-Security-Policy", "default-src 'self'; frame-ancestors 'none'"},
};

// The parser's own refusals of a header, in the form of the guard's.
std::optional<Refusal> RefusalOfHeaderError(beast::error_code error) {
  if (error == http::error::multiple_content_length || error == http::error::bad_content_length ||
      error == http::error::bad_transfer_encoding) {
    return Refusal{400, "a request gives its length once: one Content-Length or Transfer-Encoding"};
  }
  if (error == http::error::header_limit) {
    return Refusal{
        431, "the request's header may hold at most " + std::to_string(kHeaderLimit) + " bytes"};
  }
  if (error.category() == http::make_error_code(http::error::bad_method).category() &&
      error != http::error::end_of_stream && error != http::error::partial_message) {
    return Refusal{400, "the request is not HTTP/1.1"};
  }
  return std::nullopt;  // the peer went away or sent too slowly: nobody waits for an answer
}

// "/api/preview?name=x" as its path and its query.
std::pair<std::string_view, std::string_view> PathAndQuery(std::string_view target) {
  const size_t question = target.find('?');
  if (question == std::string_view::npos) return {target, {}};
  return {target.substr(0, question), target.substr(question + 1)};
}

std::optional<WebMethod> MethodOf(http::verb verb) {
  if (verb == http::verb::get) return WebMethod::Get;
  if (verb == http::verb::post) return WebMethod::Post;
  return std::nullopt;
}

// A route that fails answers 500 with its reason, and the server goes on serving the others.
WebResponse AnswerOf(const AnswerNow& answer, const WebRequest& request) {
  try {
    return answer(request);
  } catch (const std::exception& failure) {
    return Refused(500, std::string("the server failed to answer: ") + failure.what());
  }
}

}  // namespace

void AddDefaultHeaders(http::response_header<>& header) {
  for (const auto& [field, value] : kDefaultHeaders) header.set(field, value);
}

std::string DefaultHeaderLines() {
  std::string lines;
  for (const auto& [field, value] : kDefaultHeaders) {
    lines.append(field).append(": ").append(value).append("\r\n");
  }
  return lines;
}

HttpConnection::HttpConnection(ServerContext& server, net::ip::tcp::socket socket)
    : server_(server), stream_(std::move(socket)) {}

HttpConnection::~HttpConnection() { server_.pool.Leave(*this); }

void HttpConnection::Start() {
  server_.pool.Enter(*this);
  ReadRequest();
}

void HttpConnection::Close() {
  beast::error_code ignored;
  stream_.socket().shutdown(net::ip::tcp::socket::shutdown_both, ignored);
  stream_.socket().close(ignored);
}

void HttpConnection::ReadRequest() {
  server_.pool.BecomeIdle(*this);
  parser_.emplace();
  parser_->header_limit(kHeaderLimit);
  // The route's limit applies once the header says which route; the guard then refuses a
  // Content-Length beyond it, and the parser a chunked body that grows past it.
  parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
  stream_.expires_after(kRequestTimeout);
  http::async_read_header(
      stream_, buffer_, *parser_,
      [self = shared_from_this()](beast::error_code error, size_t) { self->HeaderRead(error); });
}

void HttpConnection::HeaderRead(beast::error_code error) {
  server_.pool.BecomeBusy(*this);
  if (error) {
    const std::optional<Refusal> refusal = RefusalOfHeaderError(error);
    if (!refusal) return Close();
    return Refuse(*refusal);
  }
  if (const std::optional<Refusal> refusal = RefusalOf(*parser_, server_.port)) {
    return Refuse(*refusal);
  }
  const http::request_header<>& head = parser_->get();
  const std::string_view path = PathAndQuery(head.target()).first;
  const std::optional<WebMethod> method = MethodOf(head.method());
  if (method == WebMethod::Get && path == kEventsPath) return OpenEventStream();
  const WebRoute* route = method ? FindRoute(server_.routes, *method, path) : nullptr;
  if (!route) return Refuse({404, "no such page"});
  if (const std::optional<Refusal> refusal = BodyRefusalOf(*parser_, *route)) {
    return Refuse(*refusal);
  }
  parser_->body_limit(route->bodyLimit);
  ContinueIfAsked(*route);
}

// A client that asks before sending its body (curl does, for a large one) is told to go on.
void HttpConnection::ContinueIfAsked(const WebRoute& route) {
  if (parser_->is_done() || !beast::iequals(parser_->get()[http::field::expect], "100-continue")) {
    return ReadBody(route);
  }
  static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
  stream_.expires_after(kWriteTimeout);
  net::async_write(stream_, net::buffer(kContinue.data(), kContinue.size()),
                   [self = shared_from_this(), &route](beast::error_code error, size_t) {
                     if (error) return self->Close();
                     self->ReadBody(route);
                   });
}

void HttpConnection::ReadBody(const WebRoute& route) {
  if (parser_->is_done()) return BodyRead(route, {});
  // The body has its time of its own: one that dribbles is cut off with it.
  stream_.expires_after(kRequestTimeout);
  http::async_read(stream_, buffer_, *parser_,
                   [self = shared_from_this(), &route](beast::error_code error, size_t) {
                     self->BodyRead(route, error);
                   });
}

void HttpConnection::BodyRead(const WebRoute& route, beast::error_code error) {
  if (error == http::error::body_limit) {
    return Refuse({413, "the body may hold at most " + std::to_string(route.bodyLimit) + " bytes"});
  }
  if (error) return Close();
  http::request<http::string_body>& request = parser_->get();
  const auto [path, query] = PathAndQuery(request.target());
  WebRequest asked{std::string(path), std::string(query), std::move(request.body())};
  const bool keepOpen = parser_->keep_alive();
  if (const auto* waits = std::get_if<AnswerAfterWait>(&route.answer)) {
    return AnswerAfterWaiting(waits->answer, std::move(asked), keepOpen);
  }
  Answer(AnswerOf(std::get<AnswerNow>(route.answer), asked), keepOpen);
}

// The work holds the connection until its answer is posted back, and hands it over with it, so
// that the connection always ends on the server's thread. A connection closed meanwhile just fails
// to write the answer.
void HttpConnection::AnswerAfterWaiting(const AnswerNow& answer, WebRequest request,
                                        bool keepOpen) {
  auto work = [self = shared_from_this(), executor = stream_.get_executor(), &answer,
               request = std::move(request), keepOpen]() mutable {
    WebResponse answered = AnswerOf(answer, request);
    net::post(executor, [self = std::move(self), answered = std::move(answered), keepOpen] {
      self->Answer(answered, keepOpen);
    });
  };
  if (server_.waits.TryRun(std::move(work))) return;
  Answer(Refused(503, "the server has " + std::to_string(server_.waits.Bound()) +
                          " answers waiting already; ask again once one is given"),
         keepOpen);
}

void HttpConnection::OpenEventStream() {
  if (server_.streams.Full()) return Refuse({503, "too many pages are open"});
  server_.pool.Leave(*this);
  stream_.expires_never();
  server_.streams.Open(stream_.release_socket(), server_.session.Latest());
}

void HttpConnection::Refuse(const Refusal& refusal) {
  // The body, if any, is left unread, so the connection cannot carry another request.
  Answer(Refused(refusal.status, refusal.reason), false);
}

void HttpConnection::Answer(const WebResponse& answer, bool keepOpen) {
  answer_ = {static_cast<http::status>(answer.status), 11};
  AddDefaultHeaders(answer_);
  answer_.set(http::field::content_type, answer.contentType);
  for (const auto& [name, value] : answer.headers) answer_.set(name, value);
  answer_.body() = answer.body;
  answer_.keep_alive(keepOpen);
  answer_.prepare_payload();
  stream_.expires_after(kWriteTimeout);
  http::async_write(stream_, answer_,
                    [self = shared_from_this(), keepOpen](beast::error_code error, size_t) {
                      self->Written(error, keepOpen);
                    });
}

void HttpConnection::Written(beast::error_code error, bool keepOpen) {
  answer_ = {};
  if (error) return Close();
  if (!keepOpen) return Linger();
  ReadRequest();
}

void HttpConnection::Linger() {
  beast::error_code ignored;
  stream_.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
  stream_.expires_after(kLingerTime);
  Drain();
}

void HttpConnection::Drain() {
  buffer_.clear();
  stream_.async_read_some(buffer_.prepare(16 * 1024),
                          [self = shared_from_this()](beast::error_code error, size_t read) {
                            self->lingered_ += read;
                            if (error || self->lingered_ > kLingerBytes) return self->Close();
                            self->Drain();
                          });
}

}  // namespace tsemu
