/*
 * Converts a Config to JSON text and back through one shared field list. Problems while reading,
 * whether found by the JSON library or by the checks here, travel as exceptions to a single
 * handler in ConfigFromJson. That handler turns them into nullopt and an error text, so the
 * helpers need no error results of their own.
 */
#include "device_config.h"

#include <nlohmann/json.hpp>
#include <type_traits>
#include <utility>

#include "platform/text.h"

namespace platform::device {

namespace {

using nlohmann::json;

// Each field under its own name, so the file reads like the structure it holds.
template <class AnyConfig, class Visit>
void ForEachPlainField(AnyConfig& config, Visit visit) {
  // The writer sees these fields as const and the reader as mutable, which is why the config type
  // is a template parameter.
  visit("screenWidth", config.screenWidth);
  visit("screenHeight", config.screenHeight);
  visit("iconWidth", config.iconWidth);
  visit("smallIconWidth", config.smallIconWidth);
  visit("uiLanguage", config.uiLanguage);
  visit("osMajor", config.osMajor);
  visit("osMinor", config.osMinor);
  visit("osBuild", config.osBuild);
  visit("homeText", config.homeText);
  visit("homeHighlight", config.homeHighlight);
  visit("homeHighlightText", config.homeHighlightText);
  visit("homeBackground", config.homeBackground);
  visit("storeSizeKB", config.storeSizeKB);
  visit("cardSizeKB", config.cardSizeKB);
  visit("cardInserted", config.cardInserted);
}

// A whole-number field takes a whole number within its range; a fraction, or a figure the field
// cannot hold, is refused rather than converted.
template <class Field>
void ReadField(const json& value, const char* name, Field& field) {
  // bool is an integral type in C++, so it is excluded by name; flags and other fields go to
  // get_to, which throws when the JSON type does not match.
  if constexpr (std::is_integral_v<Field> && !std::is_same_v<Field, bool>) {
    // The library keeps signed and unsigned integers apart, so the value is fetched in its own
    // kind before the range test. For a 16-bit unsigned field 65535 fits, while 65536 and -1 do
    // not; 1.5 is no integer and falls to false.
    const bool fits = value.is_number_unsigned()  ? std::in_range<Field>(value.get<uint64_t>())
                      : value.is_number_integer() ? std::in_range<Field>(value.get<int64_t>())
                                                  : false;
    if (!fits) throw std::runtime_error(std::string(name) + " is not a whole number in range");
    field = value.is_number_unsigned() ? static_cast<Field>(value.get<uint64_t>())
                                       : static_cast<Field>(value.get<int64_t>());
  } else {
    value.get_to(field);
  }
}

}  // namespace

std::string ConfigToJson(const Config& config) {
  json out = json::object();
  ForEachPlainField(config, [&](const char* name, const auto& field) { out[name] = field; });
  json folders = json::object();
  for (const auto& [csidl, path] : config.specialFolders) {
    // JSON object keys are text, so the folder number is written in decimal and turned back into
    // an int on reading.
    folders[std::to_string(csidl)] = text::ToUtf8(path);
  }
  out["specialFolders"] = folders;
  return out.dump(2) + "\n";
}

std::optional<Config> ConfigFromJson(const std::string& text, std::string* error) {
  try {
    const json in = json::parse(text);
    if (!in.is_object()) throw std::runtime_error("not a JSON object");
    Config config;
    // The first field that throws ends the walk, so the error names only that one.
    ForEachPlainField(config, [&](const char* name, auto& field) {
      if (in.contains(name)) ReadField(in.at(name), name, field);
    });
    if (in.contains("specialFolders")) {
      for (const auto& [csidl, path] : in.at("specialFolders").items()) {
        config.specialFolders[std::stoi(csidl)] = text::FromUtf8(path.get<std::string>());
      }
    }
    return config;
  } catch (const std::exception& e) {
    // The caller may pass null when only success or failure matters.
    if (error) *error = std::string("device.json: ") + e.what();
    return std::nullopt;
  }
}

}  // namespace platform::device
