/*
 * Writes two files to the open device: the band's first configuration, which is fixed text, and a
 * scheme derived from the stock default one. For the scheme the default document is parsed, its
 * recently-used-programs plugin gives way to the band's elements, and the tree is saved as text.
 * BuildStockDevice's content step creates both target folders before it calls these functions.
 */
#include "emulator/device/band_setup.h"

#include <pugixml.hpp>
#include <sstream>

#include "contract/plugin_clsid.h"
#include "emulator/device/stock_schemes.h"
#include "platform/files.h"
#include "platform/home.h"
#include "platform/text.h"

namespace tsemu {

namespace {

// A raw string, so the backslashes in the targets stand for themselves. The text begins right
// after the parenthesis because XML allows nothing ahead of its declaration.
constexpr std::string_view kDefaultConfig = R"(<?xml version="1.0" encoding="utf-8"?>
<tabset sort="recent" appname="bottom" showicons="5">
	<tab caption="Main" kind="shortcut">
		<shortcut cmd="file" target="%CSIDL_PROGRAMS%\Calendar.lnk"/>
		<shortcut cmd="file" target="%CSIDL_PROGRAMS%\Messaging.lnk"/>
		<shortcut cmd="file" target="%CSIDL_PROGRAMS%\Contacts.lnk"/>
		<shortcut cmd="file" target="%CSIDL_PROGRAMS%\Internet Explorer.lnk"/>
	</tab>
	<tab caption="Recent" kind="recent"/>
	<tab caption="Tools" kind="shortcut">
		<shortcut cmd="file" target="%CSIDL_PROGRAMS%\Tasks.lnk"/>
		<shortcut cmd="file" target="%CSIDL_PROGRAMS%\Accessories\Calculator.lnk"/>
		<shortcut cmd="file" target="%CSIDL_PROGRAMS%\Settings.lnk"/>
	</tab>
	<tab caption="Programs" kind="shortcut">
		<shortcut cmd="dir" target="%CSIDL_PROGRAMS%" incsub="true"/>
	</tab>
	<tab caption="Band" kind="shortcut">
		<shortcut cmd="cmd" target="option"/>
		<shortcut cmd="cmd" target="help"/>
	</tab>
</tabset>
)";

// Nine middle rows with the first and the last element make the band's eleven.
constexpr int kMiddleRows = 9;

std::string Utf8(std::u16string_view text) { return platform::text::ToUtf8(text); }

// Before `before`, or at the end when there is nothing to stand before.
pugi::xml_node InsertBandElement(pugi::xml_node home, pugi::xml_node before, const char* pos) {
  pugi::xml_node element =
      before ? home.insert_child_before("plugin", before) : home.append_child("plugin");
  // pugixml copies the value into the document, so the temporary string may end with this
  // statement.
  element.append_attribute("clsid") = Utf8(TAMSEL_PLUGIN_CLSID_TEXT).c_str();
  element.append_attribute("pos") = pos;
  element.append_attribute("name") = "data";
  return element;
}

// Matches the exact text, so the scheme has to spell the identifier as the constant does, letter
// case included. The empty node returned otherwise tests as false, and InsertBandElement then
// appends at the end.
pugi::xml_node FirstRecentProgramsPlugin(pugi::xml_node home) {
  const std::string clsid = Utf8(kRecentProgramsPluginClsid);
  for (pugi::xml_node plugin : home.children("plugin")) {
    if (clsid == plugin.attribute("clsid").value()) return plugin;
  }
  return {};
}

}  // namespace

bool WriteBandDefaultConfig(std::string& error) {
  const std::u16string path = std::u16string(kBandFolder) + u"\\default.xml";
  if (platform::files::ReplaceFile(path, kDefaultConfig)) return true;
  error = "cannot write " + Utf8(path);
  return false;
}

bool WriteBandScheme(std::string& error) {
  pugi::xml_document scheme;
  const std::string_view source = DefaultSchemeDocument();
  // parse_default alone drops the XML declaration; the added flag keeps it, with its encoding, in
  // the saved scheme.
  scheme.load_buffer(source.data(), source.size(), pugi::parse_default | pugi::parse_declaration);
  pugi::xml_node home = scheme.child("home");
  pugi::xml_node recent = FirstRecentProgramsPlugin(home);
  for (pugi::xml_node title : home.children("title")) title.text() = "Tamsel Shortcut";

  // Each call inserts directly before the old plugin, so the order of the calls is the order in
  // the file: first, middle 1 to 9, last.
  InsertBandElement(home, recent, "first");
  for (int index = 1; index <= kMiddleRows; ++index) {
    InsertBandElement(home, recent, "middle").append_attribute("index") = index;
  }
  InsertBandElement(home, recent, "last");
  // Removed only now because it marked the place for the insertions above.
  if (recent) home.remove_child(recent);

  std::ostringstream text;
  scheme.save(text, "\t");
  const std::u16string path(kBandSchemePath);
  if (platform::files::ReplaceFile(path, text.str())) return true;
  error = "cannot write " + Utf8(path);
  return false;
}

}  // namespace tsemu
