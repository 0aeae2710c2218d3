#include "emulator/device/stock_schemes.h"

#include <array>

#include "platform/files.h"
#include "platform/text.h"

namespace tsemu {

namespace {

struct StockScheme {
  std::u16string_view path;
  std::string_view document;
};

// Every scheme's colours can be read by the plugins drawn on it (contrast as WCAG 2.1 measures
// it): text on the background and on the selection at least 4.5:1, the selection against the
// background at least 3:1 (that is also how the mark of a selected item shows inside the
// selection, see home_palette.h), and a bright red such as #FF2222 at least 3:1 on the background.

// The date and time above the recently used programs, as a new phone shows them.
constexpr std::string_view kClassic = R"(<?xml version="1.0" encoding="utf-8"?>
<home>
	<author>Tamsel Device Software</author>
	<title lang="1033">Classic</title>
	<title lang="1031">Klassisch</title>
	<title lang="1036">Classique</title>
	<default font-face="Tahoma" font-size="14" font-weight="normal" padding-left="4" padding-right="4" padding-top="2" padding-bottom="2" bgcolor="#FFFFFF" fgcolor="#000000">
		<format state="selected" fgcolor="#FFFFFF" bgcolor="#3A6EA5"/>
	</default>
	<plugin clsid="{837FC251-FE69-43ad-84E0-EBCEDEBA0884}" name="clock">
		<background b-border-width="1" b-border-color="#A0A0A0"/>
	</plugin>
	<plugin clsid="{79EFB752-CB70-446d-B317-499723482B3D}" name="startmru">
		<background b-border-width="0"/>
		<mru icon-size="32" x="0" y="0" max-buttons="5"/>
		<appname x="0" y="32"/>
	</plugin>
</home>
)";

// The date and time alone, in warmer colours.
constexpr std::string_view kAgenda = R"(<?xml version="1.0" encoding="utf-8"?>
<home>
	<author>Tamsel Device Software</author>
	<title lang="1033">Agenda</title>
	<title lang="1031">Terminplan</title>
	<default font-face="Tahoma" font-size="14" font-weight="bold" padding-left="6" padding-right="6" padding-top="3" padding-bottom="3" bgcolor="#F4EEE0" fgcolor="#3A2A10">
		<format state="selected" fgcolor="#FFFFFF" bgcolor="#A0561A"/>
	</default>
	<plugin clsid="{837FC251-FE69-43ad-84E0-EBCEDEBA0884}" name="clock">
		<background b-border-width="2" b-border-color="#C08040"/>
	</plugin>
</home>
)";

// Nothing but the bars, on a dark background; the selection is light.
constexpr std::string_view kPlain = R"(<?xml version="1.0" encoding="utf-8"?>
<home>
	<author>Tamsel Device Software</author>
	<title lang="1033">Plain</title>
	<title lang="1031">Schlicht</title>
	<default font-face="Tahoma" font-size="14" font-weight="normal" padding-left="4" padding-right="4" padding-top="2" padding-bottom="2" bgcolor="#202830" fgcolor="#E0E0E0">
		<format state="selected" fgcolor="#000000" bgcolor="#8FB4E8"/>
	</default>
</home>
)";

constexpr std::array<StockScheme, 3> kSchemes{{
    {kDefaultSchemePath, kClassic},
    {u"\\Windows\\Agenda.home.xml", kAgenda},
    {u"\\Windows\\Plain.home.xml", kPlain},
}};

}  // namespace

bool WriteStockSchemes(std::string& error) {
  for (const StockScheme& scheme : kSchemes) {
    if (!platform::files::ReplaceFile(scheme.path, scheme.document)) {
      error = "cannot write " + platform::text::ToUtf8(scheme.path);
      return false;
    }
  }
  return true;
}

std::string_view DefaultSchemeDocument() { return kClassic; }

}  // namespace tsemu
