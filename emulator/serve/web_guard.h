// What every request must satisfy before its body is read and it reaches a route: its length is
// given one way only (no second reading of where it ends can smuggle a request past the first),
// it is addressed to this server by name (no DNS-rebinding page can reach it), it comes from no
// other site's page, and a POST carries a body of its route's type no larger than its route takes.
#pragma once

#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cstddef>
#include <optional>
#include <string>

#include "emulator/serve/web_routes.h"

namespace tsemu {

struct Refusal {
  int status;
  std::string reason;
};

using RequestParser = boost::beast::http::request_parser<boost::beast::http::string_body>;

// Of a request whose header is read, nullopt when it may go on to its route.
std::optional<Refusal> RefusalOf(const RequestParser& request, int port);
// Of a request for a route whose body it has yet to read, nullopt when the body may be read.
// A chunked body has no length to refuse yet: the parser stops it once it passes the route's limit.
std::optional<Refusal> BodyRefusalOf(const RequestParser& request, const WebRoute& route);

}  // namespace tsemu
