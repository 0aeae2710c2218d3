#include "emulator/serve/web_guard.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "emulator/serve/workbench_routes.h"
#include "emulator/workbench/group_set_upload.h"

namespace tsemu {

namespace {

std::string Lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The names this server answers to.
bool IsOwnHost(const std::string& host, int port) {
  const std::string lower = Lowercase(host);
  const std::string suffix = std::string(1, ':').append(std::to_string(port));
  if (!lower.ends_with(suffix)) return false;
  const std::string_view name = std::string_view(lower).substr(0, lower.size() - suffix.size());
  return name == "127.0.0.1" || name == "localhost";
}

bool IsOwnOrigin(const std::string& origin, int port) {
  const std::string lower = Lowercase(origin);
  return lower.starts_with("http://") && IsOwnHost(lower.substr(7), port);
}

constexpr BodyRule kJsonBody{"application/json", "application/json", kMaxPostBytes};
// A group set file, as a phone or an editor keeps it.
constexpr BodyRule kGroupSetFileBody{"application/xml", "text/xml", kMaxGroupSetFileBytes};

// The rule's type, parameters such as "; charset=utf-8" allowed.
bool IsOfType(const std::string& contentType, const BodyRule& rule) {
  const std::string_view type = std::string_view(contentType).substr(0, contentType.find(';'));
  const std::string lower = Lowercase(std::string(Trimmed(type)));
  return lower == rule.contentType || lower == rule.alsoType;
}

}  // namespace

std::optional<Refusal> RefusalOf(const httplib::Request& request, int port) {
  if (request.get_header_value_count("Host") != 1 ||
      !IsOwnHost(request.get_header_value("Host"), port)) {
    return Refusal{403, "this server answers only to 127.0.0.1:" + std::to_string(port)};
  }
  if (request.has_header("Origin") && (request.get_header_value_count("Origin") != 1 ||
                                       !IsOwnOrigin(request.get_header_value("Origin"), port))) {
    return Refusal{403, "requests from other sites are refused"};
  }
  if (request.method == "POST") {
    const BodyRule rule = BodyRuleOf(request.path);
    if (!IsOfType(request.get_header_value("Content-Type"), rule)) {
      return Refusal{415, "the body must be " + std::string(rule.contentType)};
    }
    // Without a length the server would read up to the largest route's limit before the route's
    // own could be told.
    if (!request.has_header("Content-Length")) {
      return Refusal{411, "a body needs a Content-Length"};
    }
    if (request.get_header_value<uint64_t>("Content-Length") > rule.maxBytes) {
      return Refusal{413, "the body may hold at most " + std::to_string(rule.maxBytes) + " bytes"};
    }
  }
  return std::nullopt;
}

BodyRule BodyRuleOf(std::string_view path) {
  return path == kGroupSetUploadRoute ? kGroupSetFileBody : kJsonBody;
}

size_t MaxBodyBytes() { return std::max(kJsonBody.maxBytes, kGroupSetFileBody.maxBytes); }

}  // namespace tsemu
