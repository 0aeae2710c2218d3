/*
 * Maps a request path to a file embedded in the program, through a table of six entries that is
 * built once and then searched in order.
 */
#include "emulator/serve/web_assets.h"

#include <array>

namespace tsemu {

// Generated from emulator/serve/web/ by the build.
std::string_view EmbeddedWebFile(std::string_view fileName);

namespace {

std::array<WebAsset, 6> MakeAssets() {
  return {{
      {"/", "text/html; charset=utf-8", EmbeddedWebFile("index.html")},
      {"/phone.js", "text/javascript; charset=utf-8", EmbeddedWebFile("phone.js")},
      {"/phone.css", "text/css; charset=utf-8", EmbeddedWebFile("phone.css")},
      {"/favicon.svg", "image/svg+xml", EmbeddedWebFile("favicon.svg")},
      {"/workbench.js", "text/javascript; charset=utf-8", EmbeddedWebFile("workbench.js")},
      {"/workbench.css", "text/css; charset=utf-8", EmbeddedWebFile("workbench.css")},
  }};
}

}  // namespace

const WebAsset* FindWebAsset(std::string_view path) {
  // Built on the first call, which C++ guards against concurrent callers, and kept until the
  // program ends, so a returned pointer stays good.
  static const std::array<WebAsset, 6> assets = MakeAssets();
  for (const WebAsset& asset : assets) {
    if (asset.path == path) return &asset;
  }
  return nullptr;
}

}  // namespace tsemu
