// Dialog templates: the DIALOG (and DIALOGEX) resources of a module, read as the resource
// compiler writes them. Positions and sizes are in dialog units.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace platform::windows {

struct DialogItemTemplate {
  uint32_t style = 0;
  uint32_t exStyle = 0;
  graphics::Rect units;  // left, top, right, bottom
  int id = 0;
  // A standard class comes as its atom (0x80 button, 0x81 edit, 0x82 static, 0x83 list box),
  // any other as its name ("SysListView32"); className holds the class's name in both cases.
  uint16_t classAtom = 0;
  std::u16string className;
  std::u16string text;
  std::optional<uint16_t> textNumber;  // a text given as a number: an icon's resource number
};

struct DialogTemplate {
  bool extended = false;  // DIALOGEX
  uint32_t style = 0;
  uint32_t exStyle = 0;
  graphics::Rect units;
  std::u16string caption;
  // Present when the style has DS_SETFONT.
  std::optional<graphics::FontDescription> font;  // height: the size in points
  std::vector<DialogItemTemplate> items;
};

// nullopt when the data is cut short or malformed.
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const uint8_t> data);

}  // namespace platform::windows
