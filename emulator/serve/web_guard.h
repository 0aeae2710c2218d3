// What every request must satisfy before it reaches a route: it is addressed to this server by
// name (no DNS-rebinding page can reach it), it comes from no other site's page, and a POST
// carries a small JSON body.
#pragma once

#include <httplib.h>

#include <optional>
#include <string>
#include <string_view>

namespace tsemu {

inline constexpr size_t kMaxPostBytes = 16 * 1024;

// What a POST route takes: a small JSON object, unless the route takes a file of its own kind.
struct BodyRule {
  std::string_view contentType;  // "application/json"; a second type the route also takes
  std::string_view alsoType;
  size_t maxBytes;
};
BodyRule BodyRuleOf(std::string_view path);
// The largest body of any route: what the server reads at most.
size_t MaxBodyBytes();

struct Refusal {
  int status;
  std::string reason;
};

// nullopt when the request may go on to its route.
std::optional<Refusal> RefusalOf(const httplib::Request& request, int port);

}  // namespace tsemu
