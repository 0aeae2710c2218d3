/*
 * Builds the settings of one plugin from the scheme's default element and the plugin's own. Both
 * go through the same readers in that order, so the plugin's own attributes win and a field that
 * neither gives keeps its starting value. Positions are scaled for the wide screen as they are
 * read, and the icon size and button count are brought into range at the end.
 */
#include "emulator/plugins/recent_programs_settings.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "emulator/home/scheme.h"
#include "emulator/number_text.h"
#include "platform/text.h"

namespace tsemu {

namespace {

// Schemes place things in the pixels of an upright screen; the screen on its side is wider.
constexpr int kUprightWidth = 240;
constexpr int kWideWidth = 320;
constexpr int kSmallIconSize = 16;
constexpr int kLargeIconSize = 32;
// More buttons than this never fit across any of the phone's screens.
constexpr int kMostButtons = 16;

// The first match in document order wins. The null node for no match tests as false, which is how
// callers skip an absent element.
pugi::xml_node ChildNamed(pugi::xml_node parent, std::string_view name) {
  for (pugi::xml_node child : parent.children()) {
    if (HasName(child, name)) return child;
  }
  return {};
}

// A missing attribute leaves the field as it was.
void ReadInt(pugi::xml_node element, const char* name, int32_t& field) {
  if (const pugi::xml_attribute attribute = element.attribute(name)) {
    field = attribute.as_int(field);
  }
}

Offset ReadOffset(pugi::xml_node element, int screenWidth) {
  Offset offset;
  ReadInt(element, "x", offset.x);
  ReadInt(element, "y", offset.y);
  // Only a screen exactly 320 wide is scaled, and then both axes by the same 320 / 240: an x of 30
  // becomes 40, and 10 becomes 13, the fraction being dropped.
  if (screenWidth != kWideWidth) return offset;
  return {offset.x * kWideWidth / kUprightWidth, offset.y * kWideWidth / kUprightWidth};
}

// "14" or "10.5": the height of the character cell in pixels.
void ReadFontSize(pugi::xml_node element, int32_t& height) {
  // The number must fill the whole text, so "12px" is ignored just like a missing attribute or a
  // value below 1, and the height stays. "10.5" rounds to 11.
  const auto value = ParseNumber<double>(element.attribute("font-size").value());
  if (value && *value >= 1) height = static_cast<int32_t>(std::lround(*value));
}

void ReadFont(pugi::xml_node element, platform::graphics::FontDescription& font) {
  if (const pugi::xml_attribute face = element.attribute("font-face")) {
    font.face = platform::text::FromUtf8(face.value());
  }
  ReadFontSize(element, font.height);
  if (const pugi::xml_attribute weight = element.attribute("font-weight")) {
    // Any weight other than "bold", in whatever case, counts as normal, so an element can also
    // undo bold from the defaults.
    const bool bold =
        platform::text::EqualNoCase(platform::text::FromUtf8(weight.value()), u"bold");
    font.weight = bold ? platform::graphics::kWeightBold : platform::graphics::kWeightNormal;
  }
}

void ReadColours(pugi::xml_node element, RecentProgramsSettings& settings) {
  if (const pugi::xml_attribute text = element.attribute("fgcolor")) {
    settings.textColour = platform::text::FromUtf8(text.value());
  }
  for (pugi::xml_node format : element.children()) {
    if (!HasName(format, "format")) continue;
    // Unlike the element name, the state must match in case. If several formats qualify, the last
    // one with a colour wins.
    if (std::string_view(format.attribute("state").value()) != "selected") continue;
    if (const pugi::xml_attribute text = format.attribute("fgcolor")) {
      settings.selectedTextColour = platform::text::FromUtf8(text.value());
    }
  }
}

}  // namespace

RecentProgramsSettings RecentProgramsSettings::From(pugi::xml_node element, pugi::xml_node defaults,
                                                    int screenWidth) {
  RecentProgramsSettings settings;
  // A scheme without defaults passes a null node here, which has no attributes or children, so the
  // font and colour readers change nothing for it.
  for (pugi::xml_node level : {defaults, element}) {
    settings.frame.ReadFrom(level);
    ReadFont(level, settings.font);
    ReadColours(level, settings);
  }
  // Comes after the element itself, so a background child overrides the frame attributes given
  // there.
  for (pugi::xml_node child : element.children()) {
    if (HasName(child, "background")) settings.frame.ReadFrom(child);
  }
  if (const pugi::xml_node mru = ChildNamed(element, "mru")) {
    // Any number is taken here and settled below: up to 16 becomes 16, and anything larger becomes
    // 32.
    ReadInt(mru, "icon-size", settings.iconSize);
    ReadInt(mru, "max-buttons", settings.maxButtons);
    settings.icons = ReadOffset(mru, screenWidth);
  }
  if (const pugi::xml_node appname = ChildNamed(element, "appname")) {
    settings.caption = ReadOffset(appname, screenWidth);
  }
  // The system's icons come in two sizes.
  settings.iconSize = settings.iconSize <= kSmallIconSize ? kSmallIconSize : kLargeIconSize;
  // A negative count becomes 0 and a count of 100 becomes 16.
  settings.maxButtons = std::clamp(settings.maxButtons, 0, kMostButtons);
  return settings;
}

}  // namespace tsemu
