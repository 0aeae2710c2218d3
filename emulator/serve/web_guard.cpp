/*
 * Judges a request by its parsed header and gives the first refusal that applies, or none.
 * RefusalOf checks how the length is given, then Host and Origin against the server's port.
 * BodyRefusalOf also needs the route, so it can come only once one is found; it checks the body's
 * type and declared length.
 */
#include "emulator/serve/web_guard.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace tsemu {

namespace {

namespace http = boost::beast::http;

std::string Lowercase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), platform::text::LowerAscii<char>);
  return lower;
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // Once a first character is found a last one exists too: " a b\t" has first 1 and last 3, so 3
  // characters are kept.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The names this server answers to.
bool IsOwnHost(std::string_view host, int port) {
  const std::string lower = Lowercase(host);
  const std::string suffix = std::string(1, ':').append(std::to_string(port));
  if (!lower.ends_with(suffix)) return false;
  // The suffix check above keeps this subtraction from wrapping. For port 8080, "LocalHost:8080"
  // leaves 14 - 5 = 9 characters, "localhost".
  const std::string_view name = std::string_view(lower).substr(0, lower.size() - suffix.size());
  return name == "127.0.0.1" || name == "localhost";
}

bool IsOwnOrigin(std::string_view origin, int port) {
  const std::string lower = Lowercase(origin);
  return lower.starts_with("http://") && IsOwnHost(std::string_view(lower).substr(7), port);
}

// One of the route's types, parameters such as "; charset=utf-8" allowed.
bool IsOfType(std::string_view contentType, const std::vector<std::string>& types) {
  // Without a ';' find gives npos and the whole value is kept. "Text/XML ; charset=utf-8" becomes
  // "text/xml"; the route's own types are compared as they stand, so they must be in lower case.
  const std::string type = Lowercase(Trimmed(contentType.substr(0, contentType.find(';'))));
  return std::find(types.begin(), types.end(), type) != types.end();
}

std::string TypesText(const std::vector<std::string>& types) {
  std::string text;
  for (const std::string& type : types) text.append(text.empty() ? "" : " or ").append(type);
  return text;
}

std::optional<Refusal> FramingRefusal(const http::request_header<>& head) {
  const size_t lengths = head.count(http::field::content_length);
  if (lengths > 1 || (lengths == 1 && head.count(http::field::transfer_encoding) > 0)) {
    return Refusal{400, "a request gives its length once: one Content-Length or Transfer-Encoding"};
  }
  return std::nullopt;
}

std::optional<Refusal> OriginRefusal(const http::request_header<>& head, int port) {
  // Counted first, because head[] shows only the first of repeated fields.
  if (head.count(http::field::host) != 1 || !IsOwnHost(head[http::field::host], port)) {
    return Refusal{403, "this server answers only to 127.0.0.1:" + std::to_string(port)};
  }
  const size_t origins = head.count(http::field::origin);
  // A request without an Origin passes; "null" or an https origin does not.
  if (origins > 0 && (origins != 1 || !IsOwnOrigin(head[http::field::origin], port))) {
    return Refusal{403, "requests from other sites are refused"};
  }
  return std::nullopt;
}

}  // namespace

std::optional<Refusal> BodyRefusalOf(const RequestParser& request, const WebRoute& route) {
  const http::request_header<>& head = request.get();
  if (head.method() == http::verb::post &&
      !IsOfType(head[http::field::content_type], route.bodyTypes)) {
    return Refusal{415, "the body must be " + TypesText(route.bodyTypes)};
  }
  // A body of exactly the limit passes; a route whose limit is 0 refuses any declared length above
  // 0.
  if (request.content_length().value_or(0) > route.bodyLimit) {
    return Refusal{413, "the body may hold at most " + std::to_string(route.bodyLimit) + " bytes"};
  }
  return std::nullopt;
}

std::optional<Refusal> RefusalOf(const RequestParser& request, int port) {
  if (auto refusal = FramingRefusal(request.get())) return refusal;
  return OriginRefusal(request.get(), port);
}

}  // namespace tsemu
