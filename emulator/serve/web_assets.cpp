/*
 * Maps four fixed routes to a content type and an embedded body; the path must match exactly, so
 * "/index.html" finds nothing.
 */
#include "emulator/serve/web_assets.h"

#include <array>

namespace tsemu {

// Generated from emulator/serve/web/ by the build.
std::string_view EmbeddedWebFile(std::string_view fileName);

namespace {

std::array<WebAsset, 4> MakeAssets() {
  return {{
      {"/", "text/html; charset=utf-8", EmbeddedWebFile("index.html")},
      {"/phone.js", "text/javascript; charset=utf-8", EmbeddedWebFile("phone.js")},
      {"/phone.css", "text/css; charset=utf-8", EmbeddedWebFile("phone.css")},
      {"/favicon.svg", "image/svg+xml", EmbeddedWebFile("favicon.svg")},
  }};
}

}  // namespace

const WebAsset* FindWebAsset(std::string_view path) {
  // Built once, on the first call, and kept until the process ends, so the returned pointers stay
  // valid.
  static const std::array<WebAsset, 4> assets = MakeAssets();
  for (const WebAsset& asset : assets) {
    if (asset.path == path) return &asset;
  }
  return nullptr;
}

}  // namespace tsemu
