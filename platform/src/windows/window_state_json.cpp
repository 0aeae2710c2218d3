// The description of the screen as the JSON of the emulator's --state "windows".
#include <nlohmann/json.hpp>

#include "platform/host/windows.h"
#include "platform/text.h"
#include "platform/windows.h"

namespace platform::windows {

namespace {

// Fields keep the order they are written in, so that a window reads kind and title first.
using json = nlohmann::ordered_json;

std::string Utf8(std::u16string_view text) { return text::ToUtf8(text); }

// Made an array outright, since a default json value is null: an empty list is then written as []
// and not as null.
json TextsOf(const std::vector<std::u16string>& texts) {
  json list = json::array();
  for (const std::u16string& text : texts) list.push_back(Utf8(text));
  return list;
}

// The four edges, not a position and a size: [10,20,110,60] is 100 wide and 40 high.
json RectOf(const Rect& rect) {
  return json::array({rect.left, rect.top, rect.right, rect.bottom});
}

// Every control gets the same keys whatever its class; those that do not apply keep the values a
// fresh ControlState has. The library reads a list of pairs that each start with a string as an
// object.
json ControlOf(const ControlState& control) {
  json rows = json::array();
  for (const auto& row : control.rows) rows.push_back(TextsOf(row));
  return {{"id", control.id},
          {"class", control.className},
          {"text", Utf8(control.text)},
          {"visible", control.visible},
          {"enabled", control.enabled},
          {"focused", control.focused},
          {"checked", control.checked},
          {"selection", control.selection},
          {"items", TextsOf(control.items)},
          {"rows", rows},
          {"rect", RectOf(control.rect)}};
}

json ItemOf(const MenuItemState& item) {
  json described = {{"id", item.id},
                    {"text", Utf8(item.text)},
                    {"separator", item.separator},
                    {"enabled", item.enabled},
                    {"highlighted", item.highlighted}};
  if (!item.icon.empty()) described["icon"] = Utf8(item.icon);
  return described;
}

// The nested arrays are built first and stay [] for a window without controls or menu items, so a
// reader need not test for missing keys.
json WindowOf(const WindowState& window) {
  json controls = json::array();
  for (const ControlState& control : window.controls) controls.push_back(ControlOf(control));
  json items = json::array();
  for (const MenuItemState& item : window.items) items.push_back(ItemOf(item));
  return {{"kind", window.kind},
          {"title", Utf8(window.title)},
          {"text", Utf8(window.text)},
          {"rect", RectOf(window.rect)},
          {"controls", controls},
          {"softkeys", TextsOf(window.softkeys)},
          {"items", items}};
}

}  // namespace

std::string DescribeWindowsJson() {
  json windows = json::array();
  for (const WindowState& window : DescribeWindows()) windows.push_back(WindowOf(window));
  // -1 writes everything on one line, and false leaves non-ASCII characters as UTF-8. With
  // replace, invalid UTF-8 becomes the replacement character, where the default handler would
  // throw.
  return windows.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace platform::windows
