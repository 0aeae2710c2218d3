#include "installer/scheme_transform.h"

#include <string>

#include "contract/plugin_clsid.h"
#include "installer/scheme_xml.h"
#include "model/strings.h"
#include "model/xml.h"
#include "platform/home.h"

namespace ts {

namespace {

constexpr std::u16string_view kPluginClsid = TAMSEL_PLUGIN_CLSID_TEXT;
// Between the band's elements, so that the generated file reads like a hand-written scheme.
constexpr std::u16string_view kBlockSeparator = u"\n\t";
constexpr int32_t kRowCount = 9;

// The plugin elements of a scheme that decide where the band goes.
struct BandPlace {
  XmlNode firstPlugin;
  XmlNode recentPrograms;  // the band takes its place
  XmlNode anchor;          // where there is none, the band follows the date and time

  void Consider(XmlNode plugin) {
    std::u16string clsid;
    if (FAILED(XmlGetString(plugin, u"clsid", clsid))) return;
    if (!firstPlugin) firstPlugin = plugin;
    if (EqualNoCase(clsid, kRecentProgramsPluginClsid)) {
      if (!recentPrograms) recentPrograms = plugin;
    } else if (EqualNoCase(clsid, kDateTimePluginClsid)) {
      if (!anchor) anchor = plugin;
    }
  }
};

// Signs the scheme as the band's and finds the place for the band on the way.
BandPlace RewriteChildren(XmlNode home) {
  BandPlace place;
  for (XmlNode child = home.FirstChild(); child; child = child.NextSibling()) {
    if (!child.IsElement()) continue;
    if (XmlNameIs(child, u"author")) {
      child.SetText(kSchemeAuthor);
    } else if (XmlNameIs(child, u"contacturl")) {
      child.SetText(kSchemeContactUrl);
    } else if (XmlNameIs(child, u"title")) {
      // Its "lang" stays: every language variant gets the same title.
      child.SetText(kSchemeTitle);
    } else if (XmlNameIs(child, u"plugin")) {
      place.Consider(child);
    }
  }
  return place;
}

XmlNode CreateBandElement(XmlNode home, std::u16string_view pos) {
  const XmlNode element = home.CreateElement(u"plugin");
  if (element) {
    XmlSetString(element, u"clsid", kPluginClsid);
    XmlSetString(element, u"pos", pos);
  }
  return element;
}

void PlaceFirstElement(XmlNode home, const BandPlace& place, XmlNode first) {
  if (place.recentPrograms) {
    home.ReplaceChild(first, place.recentPrograms);
  } else if (place.anchor) {
    InsertAfter(place.anchor, first);
  } else if (place.firstPlugin) {
    InsertAfter(place.firstPlugin, first);
  } else {
    home.AppendChild(first);
  }
}

// first, 1, 2, ... 9, last, with a separator after each: the rows are put in from the last one
// up, each right after the first element.
void InsertBand(XmlNode home, const BandPlace& place) {
  const XmlNode first = CreateBandElement(home, u"first");
  const XmlNode last = CreateBandElement(home, u"last");
  if (!first || !last) return;
  PlaceFirstElement(home, place, first);
  InsertAfter(first, last);
  InsertTextAfter(first, kBlockSeparator);
  InsertTextAfter(last, kBlockSeparator);
  for (int32_t index = kRowCount; index >= 1; --index) {
    const XmlNode row = CreateBandElement(home, u"middle");
    if (!row) continue;
    XmlSetInt(row, u"index", index);
    InsertAfter(first, row);
    InsertTextBefore(row, kBlockSeparator);
  }
}

}  // namespace

bool TransformScheme(const XmlDocument& document) {
  const XmlNode home = FindSchemeHome(document);
  if (!home) return false;
  InsertBand(home, RewriteChildren(home));
  return true;
}

}  // namespace ts
