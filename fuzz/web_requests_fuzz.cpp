// The web phone's requests: the parser's and the guard's verdict on any Host and Origin, and the
// two JSON bodies, never a fault. The input is the Host line, the Origin line, then the body.
#include <boost/asio/buffer.hpp>
#include <cstdint>
#include <string>

#include "emulator/serve/api_requests.h"
#include "emulator/serve/web_guard.h"
#include "emulator/serve/web_routes.h"

namespace {

std::string Line(std::string_view& rest) {
  const size_t end = rest.find('\n');
  std::string line(rest.substr(0, end));
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::string request = "POST /api/keys HTTP/1.1\r\nHost: " + Line(rest) + "\r\n";
  const std::string origin = Line(rest);
  if (!origin.empty()) request += "Origin: " + origin + "\r\n";
  request += "Content-Type: application/json\r\nContent-Length: " + std::to_string(rest.size()) +
             "\r\n\r\n";
  request += rest;
  tsemu::RequestParser parser;
  boost::beast::error_code error;
  parser.put(boost::asio::buffer(request), error);
  if (parser.is_header_done()) {
    tsemu::RefusalOf(parser, 8240);
    tsemu::BodyRefusalOf(parser, {tsemu::WebMethod::Post, "/api/keys", tsemu::kMaxPostBytes, {}});
  }
  std::string parseError;
  tsemu::ParseKeysRequest(rest, parseError);
  tsemu::ParseScreenRequest(rest, parseError);
  return 0;
}
