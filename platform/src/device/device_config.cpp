/*
 * Turns a device configuration into JSON text and back. Writing and reading go through one shared
 * list of name and field pairs, so both directions agree on the names; the special folders, a map
 * from number to path, are handled apart. Reading starts from a default configuration and
 * overwrites what the text supplies. It checks types field by field first and the status ranges
 * and screen size last, on the finished result, and it gives back either a whole configuration or
 * none.
 */
#include "device/device_config.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "platform/host/device.h"
#include "platform/text.h"

namespace platform::device {

namespace {

using nlohmann::json;

// Each field under its own name, so the file reads like the structure it holds.
template <class AnyConfig, class Visit>
void ForEachPlainField(AnyConfig& config, Visit visit) {
  // AnyConfig is deduced const when writing and mutable when reading. A name changed here makes
  // the value in existing files be ignored, and the default takes its place without an error.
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
  visit("signalBars", config.signalBars);
  visit("batteryPercent", config.batteryPercent);
}

// "" when the status values lie within what the title bar can show.
std::string CheckStatusRanges(const Config& config) {
  // Both limits are inclusive: 100 percent passes, 101 does not. Negative figures in the file were
  // already refused by ReadField.
  if (config.signalBars > kMaxSignalBars) {
    return "field \"signalBars\" must be 0 to " + std::to_string(kMaxSignalBars) + ", not " +
           std::to_string(config.signalBars);
  }
  if (config.batteryPercent > 100) {
    return "field \"batteryPercent\" must be 0 to 100, not " +
           std::to_string(config.batteryPercent);
  }
  return "";
}

// "" when the value suits the field (and is stored there), else what is wrong with it.
template <class Number>
std::string ReadField(const json& value, Number& field) {
  if constexpr (std::is_same_v<Number, bool>) {
    if (!value.is_boolean()) return "must be true or false, not " + value.dump();
    field = value.get<bool>();
  } else {
    if (!value.is_number_integer()) return "must be a whole number, not " + value.dump();
    // The parser keeps -1 as signed and 240 as unsigned, so each is tested in its own form before
    // get, which would otherwise narrow an oversized value silently. 240.0 is a float and was
    // refused above.
    const bool fits =
        value.is_number_unsigned()
            ? value.get<uint64_t>() <= std::numeric_limits<Number>::max()
            : value.get<int64_t>() >= 0 &&
                  static_cast<uint64_t>(value.get<int64_t>()) <= std::numeric_limits<Number>::max();
    if (!fits) return "must be a whole number within its range, not " + value.dump();
    field = value.get<Number>();
  }
  return "";
}

// Chosen over the template for text fields, since a non-template function wins an equal match.
std::string ReadField(const json& value, std::string& field) {
  if (!value.is_string()) return "must be a text, not " + value.dump();
  field = value.get<std::string>();
  return "";
}

}  // namespace

std::string ConfigToJson(const Config& config) {
  json out = json::object();
  ForEachPlainField(config, [&](const char* name, const auto& field) { out[name] = field; });
  json folders = json::object();
  for (const auto& [csidl, path] : config.specialFolders) {
    // JSON keys are text, so folder number 5 is written as "5".
    folders[std::to_string(csidl)] = text::ToUtf8(path);
  }
  out["specialFolders"] = folders;
  return out.dump(2) + "\n";
}

std::optional<Config> ConfigFromJson(const std::string& text, std::string* error) {
  const auto fail = [&](std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
  };
  json in;
  try {
    in = json::parse(text);
  } catch (const json::parse_error& e) {
    // parse_error derives from json::exception, so it has to be caught first.
    return fail("not valid JSON (cut short or damaged?) at byte " + std::to_string(e.byte));
  } catch (const json::exception&) {  // a figure too large for any number, such as 1E999
    return fail("holds a number too large to read as a whole number");
  }
  if (!in.is_object()) return fail("not a JSON object");
  Config config;
  std::string wrong;
  ForEachPlainField(config, [&](const char* name, auto& field) {
    // The visit cannot be stopped midway, so once one field has failed the rest are skipped and
    // the first failure is the one reported.
    if (!wrong.empty() || !in.contains(name)) return;
    const std::string reason = ReadField(in.at(name), field);
    if (!reason.empty()) wrong = std::string("field \"") + name + "\" " + reason;
  });
  if (!wrong.empty()) return fail(wrong);
  if (in.contains("specialFolders")) {
    const json& folders = in.at("specialFolders");
    if (!folders.is_object()) return fail("field \"specialFolders\" must be an object");
    for (const auto& [csidl, path] : folders.items()) {
      int number = 0;
      const auto [end, failure] =
          std::from_chars(csidl.data(), csidl.data() + csidl.size(), number);
      // from_chars stops at the first character that is no digit, so "5x" parses as 5 but leaves
      // end short of the key's end and is refused.
      if (csidl.empty() || failure != std::errc() || end != csidl.data() + csidl.size() ||
          !path.is_string()) {
        return fail("field \"specialFolders\" must map folder numbers to device paths, not \"" +
                    csidl + "\"");
      }
      config.specialFolders[number] = text::FromUtf8(path.get<std::string>());
    }
  }
  if (const std::string range = CheckStatusRanges(config); !range.empty()) return fail(range);
  // Width and height are judged as a pair: 240x320 passes, 320x320 does not, and a lone
  // screenWidth is paired with the default height.
  if (!IsSupportedScreen(config.screenWidth, config.screenHeight)) {
    return fail("the screen " + std::to_string(config.screenWidth) + "x" +
                std::to_string(config.screenHeight) + " is not one the device supports (" +
                SupportedScreensText() + ")");
  }
  return config;
}

}  // namespace platform::device
