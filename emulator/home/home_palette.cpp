/*
 * Reads the home screen's four colours from a scheme and answers plugins' requests for colours by
 * name or hex text. From takes each colour from the scheme's XML and falls back to the device
 * configuration through SchemeOrDevice. Both sources and Resolve share one strict parser,
 * ParseHex.
 */
#include "emulator/home/home_palette.h"

#include "emulator/home/scheme.h"
#include "platform/graphics.h"
#include "platform/text.h"

namespace tsemu {

namespace {

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

template <class Char>
std::optional<COLORREF> ParseHex(std::basic_string_view<Char> text) {
  // Seven characters means the short form "#FFF" is refused.
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  uint8_t parts[3];
  for (int part = 0; part < 3; ++part) {
    // The digits of part n sit at 1 + 2n and 2 + 2n, so "#3A6EA5" gives 58, 110 and 165.
    const int high = HexDigit(text[1 + 2 * part]);
    const int low = HexDigit(text[2 + 2 * part]);
    if (high < 0 || low < 0) return std::nullopt;
    parts[part] = static_cast<uint8_t>(high * 16 + low);
  }
  return platform::graphics::Rgb(parts[0], parts[1], parts[2]);
}

COLORREF SchemeOrDevice(pugi::xml_node element, const char* attribute,
                        const std::string& deviceColour) {
  // A null element or a missing attribute reads as empty text, which does not parse, so the
  // device's colour is used.
  if (auto own = ParseHexColour(std::string_view(element.attribute(attribute).value()))) {
    return *own;
  }
  // Black is the last resort when the device's text does not parse either.
  return ParseHexColour(std::string_view(deviceColour)).value_or(0);
}

pugi::xml_node SelectedFormat(pugi::xml_node defaults) {
  for (pugi::xml_node format : defaults.children()) {
    if (HasName(format, "format") &&
        platform::text::EqualNoCase(platform::text::FromUtf8(format.attribute("state").value()),
                                    u"selected")) {
      return format;
    }
  }
  // A null node: both selection colours then come from the device.
  return {};
}

}  // namespace

std::optional<COLORREF> ParseHexColour(std::string_view text) { return ParseHex(text); }
std::optional<COLORREF> ParseHexColour(std::u16string_view text) { return ParseHex(text); }

HomePalette HomePalette::From(pugi::xml_node defaults, const platform::device::Config& device) {
  const pugi::xml_node selected = SelectedFormat(defaults);
  HomePalette palette;
  palette.background = SchemeOrDevice(defaults, "bgcolor", device.homeBackground);
  palette.text = SchemeOrDevice(defaults, "fgcolor", device.homeText);
  palette.selection = SchemeOrDevice(selected, "bgcolor", device.homeHighlight);
  palette.selectionText = SchemeOrDevice(selected, "fgcolor", device.homeHighlightText);
  return palette;
}

std::optional<COLORREF> HomePalette::Resolve(std::u16string_view colourText) const {
  using platform::text::EqualNoCase;
  if (EqualNoCase(colourText, u"COLOR_HOMETEXT")) return text;
  if (EqualNoCase(colourText, u"COLOR_HOMEHIGHLIGHT")) return background;
  if (EqualNoCase(colourText, u"COLOR_HOMEHIGHLIGHTTEXT")) return selectionText;
  // Names are tried first; no name stands for the selection fill itself.
  return ParseHexColour(colourText);
}

}  // namespace tsemu
