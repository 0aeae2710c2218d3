// The server's routes as a plain table: each names its method, its path, the largest body it takes,
// the body's types and the function that answers it. A route sees a small request and gives a small
// answer, and knows nothing of the HTTP library or the connection it came by.
#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tsemu {

struct WebRequest {
  std::string path;   // without the query: "/api/state"
  std::string query;  // what follows '?', "" when nothing does
  std::string body;
};

struct WebResponse {
  int status = 200;
  std::string contentType;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // beyond the server's own
};

enum class WebMethod { Get, Post };

// POST bodies are JSON of at most this many bytes unless a route says otherwise.
inline constexpr size_t kMaxPostBytes = 16 * 1024;

// Answered on the server's thread at once, so it must never wait.
using AnswerNow = std::function<WebResponse(const WebRequest&)>;
// An answer that waits, for the phone's thread or for a preview: it runs on one of a few threads
// of its own, so that the server's thread answers every other request meanwhile.
struct AnswerAfterWait {
  AnswerNow answer;
};

struct WebRoute {
  WebMethod method;
  std::string path;
  size_t bodyLimit;  // bytes; a request whose body is larger is refused before more is read
  std::variant<AnswerNow, AnswerAfterWait> answer;
  // What a POST's Content-Type may be, parameters such as "; charset=utf-8" aside.
  std::vector<std::string> bodyTypes = {"application/json"};
};

WebResponse JsonResponse(int status, const nlohmann::json& body);
// {"error": reason}, the form of every refusal.
WebResponse Refused(int status, std::string_view reason);

// The value of the query's first name=value, %-decoded; "" when it has none.
std::string QueryValue(std::string_view query, std::string_view name);

// The route of that method and path; nullptr when there is none.
const WebRoute* FindRoute(const std::vector<WebRoute>& routes, WebMethod method,
                          std::string_view path);

}  // namespace tsemu
