// The web phone's requests: the guard's verdict on any Host and Origin, and the two JSON bodies,
// never a fault. The input is the Host line, the Origin line, then the body.
#include <cstdint>
#include <string>

#include "emulator/serve/api_requests.h"
#include "emulator/serve/web_guard.h"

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
  httplib::Request request;
  request.method = "POST";
  request.path = "/api/keys";
  request.headers.emplace("Host", Line(rest));
  const std::string origin = Line(rest);
  if (!origin.empty()) request.headers.emplace("Origin", origin);
  request.headers.emplace("Content-Type", "application/json");
  request.body = std::string(rest);
  tsemu::RefusalOf(request, 8240);
  std::string error;
  tsemu::ParseKeysRequest(request.body, error);
  tsemu::ParseScreenRequest(request.body, error);
  return 0;
}
