#include "model/tab_set.h"

#include <memory>

#include "model/owned_list.h"
#include "model/strings.h"
#include "model/xml_writer.h"

namespace ts {

// The order is that of TabSetColour, whose values index this array. The entries for
// kCurrentTabCaption and kCurrentTabCaptionSelected have to agree with kDefaultHighlight below,
// the value that is left out of a file.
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
  // A word or number that does not convert leaves its field alone, so after Clear an unknown sort
  // word still means kSortRecent.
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
  // A value out of range falls back to 1 and is not clamped to the nearer limit: 12 gives 1, not
  // 9.
  if (settings.maxrows < 1 || settings.maxrows > 9) settings.maxrows = 1;
  return S_OK;
}

// The attributes a set stores, in file order: those settings that differ from their defaults
// (sort and showicons always), and the highlight colour when it is not the default one.
class StoredAttributes : public XmlValueList<11> {
 public:
  // All eleven Add calls can run for one set, which is the size given to XmlValueList; a further
  // attribute needs a larger one. The highlight is added as a view of the set's own string, so the
  // set must outlive the list unchanged.
  explicit StoredAttributes(const CTabSet& set) {
    const TabSetSettings& settings = set.settings;
    // These conditions repeat the initial values in TabSetSettings. If a default changed there
    // alone, a set holding the old default would be written without the attribute and read back
    // with the new one.
    if (settings.mode != kModeTabset) Add({u"mode", settings.mode, kModeWords});
    if (!settings.smallicon) Add({u"smallicon", false});
    if (settings.tabfontsize != kTabFontMedium) {
      Add({u"tabfontsize", settings.tabfontsize, kTabFontWords});
    }
    Add({u"sort", settings.sort, kSortWords});
    // kAppnameWords has no word for kAppnameDefault, so that value is expressed by leaving the
    // attribute out.
    if (settings.appname >= kAppnameHide && settings.appname <= kAppnameBottom) {
      Add({u"appname", settings.appname, kAppnameWords});
    }
    Add({u"showicons", settings.showicons});
    if (settings.shortcutFirst) Add({u"shortcut-first", true});
    if (settings.maxrows != 1) Add({u"maxrows", settings.maxrows});
    if (!settings.autorow) Add({u"autorow", false});
    if (!settings.autohidetab) Add({u"autohidetab", false});
    const std::u16string& highlight = set.colours[kCurrentTabCaption].text;
    // Letter case does not count, so "#ff2222" is taken as the default and not stored.
    if (!EqualNoCase(highlight, kDefaultHighlight)) {
      Add({kHighlightAttribute, std::u16string_view(highlight)});
    }
  }
};

// Each group on a line of its own inside the set's element.
constexpr std::u16string_view kGroupIndent = u"\r\n\t";

}  // namespace

CTabSet::CTabSet() {
  for (int32_t i = 0; i < kTabSetColourCount; ++i) colours[i].SetText(kDefaultColourTexts[i]);
}

CTabSet::~CTabSet() { Clear(); }

HRESULT CTabSet::ReadXml(XmlNode element, const PlaceholderTable& placeholders) {
  Clear();
  if (element.IsElement() &&
      (FAILED(ReadSettings(element, settings)) ||
       FAILED(XmlGetString(element, kHighlightAttribute, colours[kCurrentTabCaption].text)) ||
       FAILED(
           XmlGetString(element, kHighlightAttribute, colours[kCurrentTabCaptionSelected].text)))) {
    return E_FAIL;
  }
  return XmlForEachElement(element, u"tab", [this, &placeholders](XmlNode child) {
    auto group = std::make_unique<CTab>(*this);
    if (FAILED(group->ReadXml(child, placeholders))) return E_FAIL;
    AdoptItem(groups, std::move(group));
    return S_OK;
  });
}

HRESULT CTabSet::WriteXml(XmlNode element, const PlaceholderTable& placeholders) const {
  if (element.IsElement() && FAILED(XmlSetAttributes(element, StoredAttributes(*this).Values()))) {
    return E_FAIL;
  }
  for (const CTab* group : groups) {
    XmlAppendIndented(element, kGroupIndent, u"tab", [group, &placeholders](XmlNode child) {
      return group->WriteXml(child, placeholders);
    });
  }
  return S_OK;
}

void CTabSet::WriteText(XmlTextWriter& out, const PlaceholderTable& placeholders) const {
  out.Attributes(StoredAttributes(*this).Values());
  for (const CTab* group : groups) {
    out.Element(kGroupIndent, u"tab",
                [&out, group, &placeholders] { group->WriteText(out, placeholders); });
  }
}

void CTabSet::CopyFrom(const CTabSet& other) {
  // Clear comes first because it also resets the settings that are copied below. The other set
  // must not be this one, or its groups would be gone before they are copied.
  Clear();
  for (const CTab* group : other.groups) AddGroup().CopyFrom(*group);
  name = other.name;
  settings = other.settings;
  for (int32_t i = 0; i < kTabSetColourCount; ++i) colours[i].CopyFrom(other.colours[i]);
}

CTab& CTabSet::AddGroup() { return AdoptItem(groups, std::make_unique<CTab>(*this)); }

// Leaves iconsPerRow, rowMargin and selectionRow as they are, along with the groups, name and
// colours.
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
  // Has to follow Reset, which makes the first group current.
  currentGroup = -1;
}

}  // namespace ts
