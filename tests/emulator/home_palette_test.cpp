// The colours of the home screen: the scheme's own in "#RRGGBB", else the device's.
#include "emulator/home/home_palette.h"

#include <gtest/gtest.h>

#include "platform/graphics.h"

namespace {

using platform::graphics::Rgb;
using tsemu::HomePalette;

// Checks both halves of HomePalette: From, which merges a scheme's default element with the
// device's Config, and Resolve, which turns a colour text into a colour or nothing. DefaultsOf
// parses the XML into a document that the caller owns, because the returned node is only a handle
// into it and must not outlive it.
pugi::xml_node DefaultsOf(pugi::xml_document& document, const char* text) {
  EXPECT_TRUE(document.load_string(text));
  return document.child("default");
}

TEST(HomePalette, TakesTheSchemeColoursAndTheDeviceOnesForWhatTheSchemeLeavesOut) {
  platform::device::Config device;
  device.homeText = "#010203";
  device.homeHighlight = "#040506";
  device.homeHighlightText = "#070809";
  device.homeBackground = "#0A0B0C";
  pugi::xml_document document;
  // A value that is no hex colour counts as left out: "transparent" gives way to the device's
  // #0A0B0C. The pressed format is ignored, so the selection stays the device's #040506, while
  // "FORMAT" and "Selected" match in spite of their case.
  const HomePalette palette =
      HomePalette::From(DefaultsOf(document, R"(<default bgcolor="transparent" fgcolor="#ABCDEF">
                                <format state="pressed" bgcolor="#999999"/>
                                <FORMAT state="Selected" fgcolor="#fedcba"/></default>)"),
                        device);
  EXPECT_EQ(palette.background, Rgb(0x0A, 0x0B, 0x0C));
  EXPECT_EQ(palette.text, Rgb(0xAB, 0xCD, 0xEF));
  EXPECT_EQ(palette.selection, Rgb(0x04, 0x05, 0x06));
  EXPECT_EQ(palette.selectionText, Rgb(0xFE, 0xDC, 0xBA));
}

// The highlight inside a selected plugin is the home screen's background, never the selection's
// own fill, which would hide it.
TEST(HomePalette, ResolvesTheHomeColourNamesAndHexTextsOnly) {
  // Four different greys show which field answered: the highlight name must give 1, the
  // background, and 3 is not expected for any text.
  const HomePalette palette{Rgb(1, 1, 1), Rgb(2, 2, 2), Rgb(3, 3, 3), Rgb(4, 4, 4)};
  const std::pair<std::u16string_view, std::optional<COLORREF>> cases[] = {
      {u"COLOR_HOMETEXT", Rgb(2, 2, 2)},
      {u"Color_HomeHighlight", Rgb(1, 1, 1)},
      {u"COLOR_HOMEHIGHLIGHTTEXT", Rgb(4, 4, 4)},
      {u"#FF8000", Rgb(0xFF, 0x80, 0x00)},
      {u"#00ff80", Rgb(0x00, 0xFF, 0x80)},
      {u"COLOR_HOMEBACKGROUND", std::nullopt},
      {u"#FF800", std::nullopt},
      {u"#FF80000", std::nullopt},
      {u"FF8000", std::nullopt},
      {u"#GG8000", std::nullopt},
      {u"transparent", std::nullopt},
      {u"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(palette.Resolve(text), expected) << std::string(text.begin(), text.end());
  }
}

}  // namespace
