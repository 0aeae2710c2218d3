/*
 * Checks the JSON bodies of three requests and turns them into values: a list of key strokes, a
 * confirmed reset or a screen size. Each parser gets its object from ParseObject and then checks
 * its own fields. The first mistake ends it with a reason in error and no partial result; fields
 * it does not look for are ignored.
 */
#include "emulator/serve/api_requests.h"

#include <nlohmann/json.hpp>

#include "platform/host/device.h"

namespace tsemu {

namespace {

using nlohmann::json;

// The body as a JSON object; nullopt, with the reason, when it is none.
std::optional<json> ParseObject(std::string_view body, std::string& error) {
  // With exceptions switched off, malformed text comes back as a discarded value instead of a
  // throw.
  json parsed = json::parse(body, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    error = "the body must be a JSON object";
    return std::nullopt;
  }
  return parsed;
}

std::optional<int> IntegerField(const json& object, const char* name) {
  const auto field = object.find(name);
  if (field == object.end() || !field->is_number_integer()) return std::nullopt;
  // The range is checked in 64 bits before narrowing: 4294967472 is refused here, where a cast to
  // a 32-bit int would make it 176.
  const auto value = field->get<int64_t>();
  if (value < 0 || value > 10000) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

std::optional<std::vector<PhoneRequest>> ParseKeysRequest(std::string_view body,
                                                          std::string& error) {
  const std::optional<json> request = ParseObject(body, error);
  if (!request) return std::nullopt;
  const auto keys = request->find("keys");
  if (keys == request->end() || !keys->is_array() || keys->empty() ||
      keys->size() > kMaxKeysPerRequest) {
    error = "\"keys\" must be a list of 1 to " + std::to_string(kMaxKeysPerRequest) + " keys";
    return std::nullopt;
  }
  std::vector<PhoneRequest> strokes;
  for (const json& word : *keys) {
    // The type is tested first because get_ref throws on a value that is not a string.
    if (!word.is_string() || word.get_ref<const std::string&>().size() > kMaxKeyBytes) {
      error = "each key must be a text of at most " + std::to_string(kMaxKeyBytes) + " bytes";
      return std::nullopt;
    }
    const std::string& text = word.get_ref<const std::string&>();
    std::optional<KeyStroke> key = ParseKey(text);
    if (!key) {
      error = KeyMistake(text);
      return std::nullopt;
    }
    strokes.emplace_back(std::move(*key));
  }
  return strokes;
}

bool ParseResetRequest(std::string_view body, std::string& error) {
  const std::optional<json> request = ParseObject(body, error);
  if (!request) return false;
  const auto confirm = request->find("confirm");
  // Only the JSON value true confirms; 1 or "true" is refused like a missing field.
  if (confirm != request->end() && confirm->is_boolean() && confirm->get<bool>()) return true;
  error = "a reset replaces the device: send {\"confirm\": true}";
  return false;
}

std::optional<ScreenSize> ParseScreenRequest(std::string_view body, std::string& error) {
  const std::optional<json> request = ParseObject(body, error);
  if (!request) return std::nullopt;
  const std::optional<int> width = IntegerField(*request, "width");
  const std::optional<int> height = IntegerField(*request, "height");
  // A missing, fractional or out-of-range side leaves its optional empty and gets the same message
  // as an unsupported size.
  if (width && height && platform::device::IsSupportedScreen(*width, *height)) {
    return ScreenSize{*width, *height};
  }
  error = "the screen size must be " + platform::device::SupportedScreensText();
  return std::nullopt;
}

}  // namespace tsemu
