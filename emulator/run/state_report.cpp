/*
 * Turns a phone into one JSON document. StateOf lets the phone settle, then gathers its screen
 * size, power, windows, home screen, the drawing operations of the frame and the files launched
 * through the shell; a helper for each part gives its JSON, with UTF-16 texts turned into UTF-8 on
 * the way. The ordered JSON type keeps the fields in the order they are written here. WriteState
 * puts the same document into a file.
 */
#include "emulator/run/state_report.h"

#include <cstdio>
#include <fstream>

#include "platform/host/shell.h"
#include "platform/host/windows.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "platform/windows.h"

namespace tsemu {

namespace {

using json = nlohmann::ordered_json;
using platform::graphics::FrameOp;
using platform::graphics::Rect;

std::string Utf8(std::u16string_view text) { return platform::text::ToUtf8(text); }

json RectOf(const Rect& rect) {
  return json::array({rect.left, rect.top, rect.right, rect.bottom});
}

// COLORREF holds red in its lowest byte, so reading the bytes from low to high gives #RRGGBB:
// 0x000080FF becomes "#FF8000".
std::string ColourText(COLORREF colour) {
  // Exactly enough for "#", six hex digits and the terminating null.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF,
                (colour >> 16) & 0xFF);
  return text;
}

// A text with the size it needed, so that a cut text shows in the state alone; characters drawn
// as boxes are counted only where there are any.
json TextOpOf(const FrameOp& op) {
  json text = {
      {"op", "text"},
      {"rect", RectOf(op.rect)},
      {"color", ColourText(op.color)},
      {"text", Utf8(op.text)},
      {"font",
       {{"face", Utf8(op.font.face)}, {"height", op.font.height}, {"weight", op.font.weight}}},
      {"needed", json::array({op.needed.width, op.needed.height})}};
  if (op.missingGlyphs > 0) text["missingGlyphs"] = op.missingGlyphs;
  return text;
}

json OpOf(const FrameOp& op) {
  switch (op.kind) {
    case FrameOp::Kind::Fill:
      return {{"op", "fill"}, {"rect", RectOf(op.rect)}, {"color", ColourText(op.color)}};
    case FrameOp::Kind::Text:
      return TextOpOf(op);
    case FrameOp::Kind::Icon:
      return {{"op", "icon"}, {"rect", RectOf(op.rect)}, {"icon", Utf8(op.icon)}};
  }
  // Reached only by a kind the switch does not name; the empty object still takes its place in the
  // frame list.
  return json::object();
}

json HomeOf(HomeScreen& home) {
  // Made an array from the start, so that a home screen without plugins gives [] and not null.
  json plugins = json::array();
  for (const HostedPlugin& plugin : home.Plugins()) {
    plugins.push_back({{"clsid", plugin.clsidText},
                       {"pos", plugin.pos},
                       {"index", plugin.index},
                       {"name", plugin.element.attribute("name").value()},
                       {"handle", plugin.handle},
                       {"rect", RectOf(plugin.rect)},
                       {"selectable", plugin.selectable},
                       {"selected", plugin.handle == home.SelectedPlugin()}});
  }
  return {{"scheme", Utf8(home.SchemePath())}, {"plugins", plugins}};
}

json TextsOf(const std::vector<std::u16string>& texts) {
  json list = json::array();
  for (const std::u16string& text : texts) list.push_back(Utf8(text));
  return list;
}

// The device's windows, front to back, as the platform describes them; the home screen letters
// its soft keys itself.
json WindowsOf(HomeScreen& home) {
  // Parsed into values again so that the soft keys can be added to the home entry; a description
  // that is not valid JSON would throw here.
  json windows = json::parse(platform::windows::DescribeWindowsJson());
  for (json& window : windows) {
    if (window["kind"] == "home") window["softkeys"] = TextsOf(home.SoftKeys());
  }
  return windows;
}

json LaunchedOf() {
  json launched = json::array();
  for (const platform::shell::Launch& launch : platform::shell::Launched()) {
    launched.push_back({{"file", Utf8(launch.program)}, {"args", Utf8(launch.args)}});
  }
  return launched;
}

}  // namespace

json StateOf(Phone& phone) {
  // Pending requests and drawing come first, so that the parts read below describe the same
  // settled phone.
  phone.Idle();
  json frame = json::array();
  for (const FrameOp& op : phone.Screen().Context().FrameLog()) frame.push_back(OpOf(op));
  return {{"screen", {{"width", phone.Screen().Width()}, {"height", phone.Screen().Height()}}},
          {"power", phone.PoweredOn() ? "on" : "off"},
          {"windows", WindowsOf(phone.Home())},
          {"home", HomeOf(phone.Home())},
          {"frame", frame},
          {"launched", LaunchedOf()}};
}

bool WriteState(Phone& phone, const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  // Bytes that are not valid UTF-8 become replacement characters; with the default handler dump
  // would throw on them.
  out << StateOf(phone).dump(2, ' ', false, json::error_handler_t::replace) << "\n";
  // Flushing before the check brings out write errors that buffering would hide. A file that could
  // not be opened gives false here too, since the stream stays failed.
  return static_cast<bool>(out.flush());
}

}  // namespace tsemu
