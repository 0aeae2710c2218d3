// What every request must satisfy before it reaches a route: it is addressed to this server by
// name (no DNS-rebinding page can reach it), it comes from no other site's page, and a POST
// carries a small JSON body.
#pragma once

#include <httplib.h>

#include <optional>
#include <string>

namespace tsemu {

inline constexpr size_t kMaxPostBytes = 16 * 1024;

struct Refusal {
  int status;
  std::string reason;
};

// nullopt when the request may go on to its route.
std::optional<Refusal> RefusalOf(const httplib::Request& request, int port);

}  // namespace tsemu
