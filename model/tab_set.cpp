#include "model/tab_set.h"

#include <memory>

#include "model/owned_list.h"
#include "model/strings.h"

namespace ts {

const std::array<std::u16string_view, kTabSetColourCount> kDefaultColourTexts = {
    u"COLOR_HOMETEXT",
    u"#FF2222",
    u"COLOR_HOMEHIGHLIGHTTEXT",
    u"#FF2222",
    u"",
    u"",
    u"COLOR_HOMEHIGHLIGHT",
    u"",
    u"COLOR_HOMEHIGHLIGHT",
    u"COLOR_HOMETEXT",
    u"COLOR_HOMEHIGHLIGHTTEXT",
};

namespace {

constexpr XmlEnumEntry kModeWords[] = {
    {kModeTabset, u"tabset"},
    {kModeMultiline, u"multiline"},
};
constexpr XmlEnumEntry kTabFontWords[] = {
    {kTabFontSmallest, u"smallest"}, {kTabFontSmaller, u"smaller"}, {kTabFontMedium, u"medium"},
    {kTabFontLarger, u"larger"},     {kTabFontLargest, u"largest"},
};

// The one attribute for the highlight colour, which colours the current tab's caption whether or
// not the plugin holds the selection.
constexpr std::u16string_view kHighlightAttribute = u"highlight-color";
constexpr std::u16string_view kDefaultHighlight = u"#FF2222";

HRESULT ReadSettings(XmlNode element, TabSetSettings& settings) {
  const XmlField fields[] = {
      {u"mode", settings.mode, kModeWords},
      {u"smallicon", settings.smallicon},
      {u"tabfontsize", settings.tabfontsize, kTabFontWords},
      {u"sort", settings.sort, kSortWords},
      {u"appname", settings.appname, kAppnameWords},
      {u"showicons", settings.showicons},
      {u"shortcut-first", settings.shortcutFirst},
      {u"maxrows", settings.maxrows},
      {u"autorow", settings.autorow},
      {u"autohidetab", settings.autohidetab},
  };
  if (FAILED(XmlGetAttributes(element, fields))) return E_FAIL;
  if (settings.maxrows < 1 || settings.maxrows > 9) settings.maxrows = 1;
  return S_OK;
}

HRESULT WriteSettings(XmlNode element, const TabSetSettings& settings) {
  const bool appnameSet = settings.appname >= kAppnameHide && settings.appname <= kAppnameBottom;
  if ((settings.mode != kModeTabset &&
       FAILED(XmlSetEnum(element, u"mode", settings.mode, kModeWords))) ||
      (!settings.smallicon && FAILED(XmlSetBool(element, u"smallicon", false))) ||
      (settings.tabfontsize != kTabFontMedium &&
       FAILED(XmlSetEnum(element, u"tabfontsize", settings.tabfontsize, kTabFontWords))) ||
      FAILED(XmlSetEnum(element, u"sort", settings.sort, kSortWords)) ||
      (appnameSet && FAILED(XmlSetEnum(element, u"appname", settings.appname, kAppnameWords))) ||
      FAILED(XmlSetInt(element, u"showicons", settings.showicons)) ||
      (settings.shortcutFirst && FAILED(XmlSetBool(element, u"shortcut-first", true))) ||
      (settings.maxrows != 1 && FAILED(XmlSetInt(element, u"maxrows", settings.maxrows))) ||
      (!settings.autorow && FAILED(XmlSetBool(element, u"autorow", false))) ||
      (!settings.autohidetab && FAILED(XmlSetBool(element, u"autohidetab", false)))) {
    return E_FAIL;
  }
  return S_OK;
}

}  // namespace

CTabSet::CTabSet() {
  for (int32_t i = 0; i < kTabSetColourCount; ++i) colours[i].SetText(kDefaultColourTexts[i]);
}

CTabSet::~CTabSet() { Clear(); }

HRESULT CTabSet::ReadXml(XmlNode element) {
  Clear();
  if (element.IsElement() &&
      (FAILED(ReadSettings(element, settings)) ||
       FAILED(XmlGetString(element, kHighlightAttribute, colours[kCurrentTabCaption].text)) ||
       FAILED(
           XmlGetString(element, kHighlightAttribute, colours[kCurrentTabCaptionSelected].text)))) {
    return E_FAIL;
  }
  return XmlForEachElement(element, u"tab", [this](XmlNode child) {
    auto group = std::make_unique<CTab>(*this);
    if (FAILED(group->ReadXml(child))) return E_FAIL;
    AdoptItem(groups, std::move(group));
    return S_OK;
  });
}

HRESULT CTabSet::WriteXml(XmlNode element) const {
  if (element.IsElement()) {
    const std::u16string& highlight = colours[kCurrentTabCaption].text;
    if (FAILED(WriteSettings(element, settings)) ||
        (!EqualNoCase(highlight, kDefaultHighlight) &&
         FAILED(XmlSetString(element, kHighlightAttribute, highlight)))) {
      return E_FAIL;
    }
  }
  for (const CTab* group : groups) {
    XmlAppendIndented(element, u"\r\n\t", u"tab",
                      [group](XmlNode child) { return group->WriteXml(child); });
  }
  return S_OK;
}

void CTabSet::CopyFrom(const CTabSet& other) {
  Clear();
  for (const CTab* group : other.groups) AddGroup().CopyFrom(*group);
  name = other.name;
  settings = other.settings;
  for (int32_t i = 0; i < kTabSetColourCount; ++i) colours[i].CopyFrom(other.colours[i]);
}

CTab& CTabSet::AddGroup() { return AdoptItem(groups, std::make_unique<CTab>(*this)); }

void CTabSet::Reset() {
  settings = TabSetSettings();
  tabScroll = 0;
  rowsUsed = 1;
  rowSlots = 1;
  listColumn = 0;
  currentGroup = 0;
}

void CTabSet::Clear() {
  DeleteItemsLastFirst(groups);
  Reset();
  currentGroup = -1;
}

}  // namespace ts
