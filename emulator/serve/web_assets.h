// The web page's own files, compiled into tsemu: nothing is read from disk while it serves.
#pragma once

#include <string_view>

namespace tsemu {

struct WebAsset {
  std::string_view path;  // the route, "/phone.js"
  std::string_view contentType;
  std::string_view body;
};

// The asset served at that path; nullptr for any other path.
const WebAsset* FindWebAsset(std::string_view path);

}  // namespace tsemu
