#include "emulator/serve/web_routes.h"

#include <algorithm>

namespace tsemu {

WebResponse JsonResponse(int status, const nlohmann::json& body) {
  return {status, "application/json", body.dump(), {}};
}

WebResponse Refused(int status, std::string_view reason) {
  return JsonResponse(status, {{"error", reason}});
}

const WebRoute* FindRoute(const std::vector<WebRoute>& routes, WebMethod method,
                          std::string_view path) {
  const auto found = std::find_if(routes.begin(), routes.end(), [&](const WebRoute& route) {
    return route.method == method && route.path == path;
  });
  return found == routes.end() ? nullptr : &*found;
}

}  // namespace tsemu
