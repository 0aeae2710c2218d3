// Reading a phone's --state: the windows it shows, the texts and icons of its last frame, and a
// home screen that carries the band with a configuration of the test's own.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "contract/plugin_clsid.h"
#include "phone_folder.h"
#include "platform/files.h"
#include "platform/host/shell.h"
#include "platform/shell.h"
#include "platform/text.h"

namespace tstest {

// The kinds of the windows, front to back.
inline std::vector<std::string> WindowKinds(const nlohmann::json& state) {
  std::vector<std::string> kinds;
  for (const auto& window : state["windows"]) kinds.push_back(window["kind"]);
  return kinds;
}

inline bool Inside(const nlohmann::json& op, const nlohmann::json& rect) {
  return rect.is_null() || (op["rect"][0] >= rect[0] && op["rect"][1] >= rect[1] &&
                            op["rect"][2] <= rect[2] && op["rect"][3] <= rect[3]);
}

// The texts drawn in the last frame, in order; only those within rect when one is given.
inline std::vector<std::string> FrameTexts(const nlohmann::json& state,
                                           const nlohmann::json& rect = nullptr) {
  std::vector<std::string> texts;
  for (const auto& op : state["frame"]) {
    if (op["op"] == "text" && Inside(op, rect)) texts.push_back(op["text"]);
  }
  return texts;
}

// Where the icons drawn in the last frame came from, in order.
inline std::vector<std::string> FrameIcons(const nlohmann::json& state,
                                           const nlohmann::json& rect = nullptr) {
  std::vector<std::string> icons;
  for (const auto& op : state["frame"]) {
    if (op["op"] == "icon" && Inside(op, rect)) icons.push_back(op["icon"]);
  }
  return icons;
}

inline bool Shows(const nlohmann::json& state, std::string_view text) {
  for (const std::string& shown : FrameTexts(state)) {
    if (shown == text) return true;
  }
  return false;
}

// The rectangle of the home screen's plugin with that pos and index.
inline nlohmann::json PluginRect(const nlohmann::json& state, std::string_view pos, int index = 0) {
  for (const auto& plugin : state["home"]["plugins"]) {
    if (plugin["pos"] == pos && plugin["index"] == index) return plugin["rect"];
  }
  return nullptr;
}

// The band's eleven elements, as the installer writes them.
inline std::string BandElements() {
  const std::string clsid = platform::text::ToUtf8(TAMSEL_PLUGIN_CLSID_TEXT);
  std::string elements = "<plugin clsid=\"" + clsid + "\" pos=\"first\" name=\"data\"/>";
  for (int index = 1; index <= 9; ++index) {
    elements += "<plugin clsid=\"" + clsid + "\" pos=\"middle\" index=\"" + std::to_string(index) +
                "\" name=\"data\"/>";
  }
  return elements + "<plugin clsid=\"" + clsid + "\" pos=\"last\" name=\"data\"/>";
}

// The band's configuration "data", in \Program Files\Tamsel\data.xml.
inline void WriteBandConfig(const PhoneFolder& phone, const std::string& tabset) {
  phone.OnDevice([&] {
    ASSERT_TRUE(platform::files::ReplaceFile(u"\\Program Files\\Tamsel\\data.xml",
                                             "<?xml version=\"1.0\"?>" + tabset));
  });
}

// Programs started before the test, oldest first, as the shell records them.
inline void StartedBefore(const PhoneFolder& phone, const std::vector<std::u16string>& programs) {
  phone.OnDevice([&] {
    for (const std::u16string& program : programs) {
      platform::shell::AddToLaunchHistory({program, u""});
    }
  });
}

inline std::string ModuleIcon(std::string_view program) {
  return "\\Windows\\" + std::string(program) + ",1";
}

}  // namespace tstest
