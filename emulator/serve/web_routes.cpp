/*
 * Builds JSON answers, reads single values out of a raw query and looks up routes by exact method
 * and path.
 */
#include "emulator/serve/web_routes.h"

#include <algorithm>
#include <charconv>

namespace tsemu {

WebResponse JsonResponse(int status, const nlohmann::json& body) {
  return {status, "application/json", body.dump(), {}};
}

WebResponse Refused(int status, std::string_view reason) {
  return JsonResponse(status, {{"error", reason}});
}

namespace {

// "a%2Fb+c" as "a/b c"; a '%' without two hex digits stays as it is.
std::string Decoded(std::string_view text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char byte = 0;
    // Both digits must lie inside the text and from_chars must stop right after them: "%2F"
    // becomes '/', while "%2" and "%2G" keep their '%'.
    if (text[i] == '%' && i + 2 < text.size() &&
        std::from_chars(text.data() + i + 1, text.data() + i + 3, byte, 16).ptr ==
            text.data() + i + 3) {
      decoded.push_back(static_cast<char>(byte));
      i += 2;
    } else {
      decoded.push_back(text[i] == '+' ? ' ' : text[i]);
    }
  }
  return decoded;
}

}  // namespace

std::string QueryValue(std::string_view query, std::string_view name) {
  while (!query.empty()) {
    const size_t end = std::min(query.find('&'), query.size());
    const std::string_view pair = query.substr(0, end);
    const size_t equals = pair.find('=');
    // Names are compared undecoded; a pair without '=' is all name, and if it matches it ends the
    // search with "".
    if (pair.substr(0, equals) == name) {
      return equals == std::string_view::npos ? "" : Decoded(pair.substr(equals + 1));
    }
    query.remove_prefix(std::min(end + 1, query.size()));
  }
  return "";
}

const WebRoute* FindRoute(const std::vector<WebRoute>& routes, WebMethod method,
                          std::string_view path) {
  const auto found = std::find_if(routes.begin(), routes.end(), [&](const WebRoute& route) {
    return route.method == method && route.path == path;
  });
  // Points into the caller's vector, so it holds only while that vector is neither changed nor
  // destroyed.
  return found == routes.end() ? nullptr : &*found;
}

}  // namespace tsemu
