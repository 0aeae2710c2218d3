#include "model/tab.h"

#include <memory>
#include <string_view>

#include "model/owned_list.h"
#include "model/tab_set.h"
#include "model/xml_writer.h"

namespace ts {

// Views of the names with their lengths known when compiled: they are passed for every record.
using namespace std::string_view_literals;

namespace {

constexpr XmlEnumEntry kKindWords[] = {
    {kTabShortcut, u"shortcut"},
    {kTabRecent, u"recent"},
};

// Each record on a line of its own, one level deeper than its group.
constexpr std::u16string_view kRecordIndent = u"\r\n\t\t"sv;
constexpr std::u16string_view kEndIndent = u"\r\n\t"sv;

// The attributes a group stores, in file order: the caption and kind always, the rest when they
// differ from their defaults.
class StoredAttributes : public XmlValueList<5> {
 public:
  explicit StoredAttributes(const CTab& group) {
    Add({u"caption"sv, std::u16string_view(group.caption)});
    Add({u"kind"sv, group.kind, kKindWords});
    if (group.kind == kTabShortcut && group.sort != kSortDefault) {
      Add({u"sort"sv, group.sort, kSortWords});
    }
    if (group.appname != kAppnameDefault) Add({u"appname"sv, group.appname, kAppnameWords});
    if (group.showicons > 0) Add({u"showicons"sv, group.showicons});
  }
};

}  // namespace

CTab::CTab(CTabSet& set) : set(&set) {}

CTab::~CTab() { ClearRecords(); }

HRESULT CTab::ReadXml(XmlNode element, const PlaceholderTable& placeholders) {
  const XmlField fields[] = {
      {u"caption"sv, caption},       {u"kind"sv, kind, kKindWords},
      {u"sort"sv, sort, kSortWords}, {u"appname"sv, appname, kAppnameWords},
      {u"showicons"sv, showicons},
  };
  if (FAILED(XmlGetAttributes(element, fields))) return E_FAIL;
  if (kind != kTabShortcut) return S_OK;
  return XmlForEachElement(element, u"shortcut"sv, [this, &placeholders](XmlNode child) {
    auto record = std::make_unique<CShortcutInfo>(*this);
    if (FAILED(record->ReadXml(child, placeholders))) return E_FAIL;
    AdoptItem(shortcuts, std::move(record));
    return S_OK;
  });
}

HRESULT CTab::WriteXml(XmlNode element, const PlaceholderTable& placeholders) const {
  if (element.IsElement() && FAILED(XmlSetAttributes(element, StoredAttributes(*this).Values()))) {
    return E_FAIL;
  }
  if (kind != kTabShortcut) return S_OK;
  for (const CShortcutInfo* record : shortcuts) {
    XmlAppendIndented(
        element, kRecordIndent, u"shortcut"sv,
        [record, &placeholders](XmlNode child) { return record->WriteXml(child, placeholders); });
  }
  if (shortcuts.Count() > 0) XmlAppendText(element, kEndIndent);
  return S_OK;
}

void CTab::WriteText(XmlTextWriter& out, const PlaceholderTable& placeholders) const {
  out.Attributes(StoredAttributes(*this).Values());
  if (kind != kTabShortcut) return;
  for (const CShortcutInfo* record : shortcuts) {
    out.Element(kRecordIndent, u"shortcut"sv,
                [&out, record, &placeholders] { record->WriteText(out, placeholders); });
  }
  if (shortcuts.Count() > 0) out.Text(kEndIndent);
}

void CTab::CopyFrom(const CTab& other) {
  ClearRecords();
  for (const CShortcutInfo* record : other.shortcuts) AddRecord().CopyFrom(*record);
  caption = other.caption;
  kind = other.kind;
  sort = other.sort;
  appname = other.appname;
  showicons = other.showicons;
}

CShortcutInfo& CTab::AddRecord() {
  return AdoptItem(shortcuts, std::make_unique<CShortcutInfo>(*this));
}

void CTab::ClearRecords() {
  // The display list goes first: each record would otherwise search it for its own entries, which
  // is quadratic in the entries of a built group.
  entries.Clear();
  DeleteItemsLastFirst(shortcuts);
  column = 0;
  selectedItem = -1;
  firstVisible = -1;
}

int32_t CTab::EffectiveSort() const { return sort != kSortDefault ? sort : set->settings.sort; }

int32_t CTab::EffectiveAppname() const {
  return appname != kAppnameDefault ? appname : set->settings.appname;
}

int32_t CTab::EffectiveShowicons() const {
  if (showicons > 0) return showicons;
  return set->settings.showicons >= 1 ? set->settings.showicons : 0;
}

}  // namespace ts
