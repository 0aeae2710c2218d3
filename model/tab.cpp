#include "model/tab.h"

#include <memory>
#include <string_view>

#include "model/owned_list.h"
#include "model/tab_set.h"

namespace ts {

// Views of the names with their lengths known when compiled: they are passed for every record.
using namespace std::string_view_literals;

namespace {

constexpr XmlEnumEntry kKindWords[] = {
    {kTabShortcut, u"shortcut"},
    {kTabRecent, u"recent"},
};

}  // namespace

CTab::CTab(CTabSet& set) : set(&set) {}

CTab::~CTab() { ClearRecords(); }

HRESULT CTab::ReadXml(XmlNode element) {
  const XmlField fields[] = {
      {u"caption"sv, caption},       {u"kind"sv, kind, kKindWords},
      {u"sort"sv, sort, kSortWords}, {u"appname"sv, appname, kAppnameWords},
      {u"showicons"sv, showicons},
  };
  if (FAILED(XmlGetAttributes(element, fields))) return E_FAIL;
  if (kind != kTabShortcut) return S_OK;
  return XmlForEachElement(element, u"shortcut"sv, [this](XmlNode child) {
    auto record = std::make_unique<CShortcutInfo>(*this);
    if (FAILED(record->ReadXml(child))) return E_FAIL;
    AdoptItem(shortcuts, std::move(record));
    return S_OK;
  });
}

HRESULT CTab::WriteXml(XmlNode element) const {
  if (element.IsElement()) {
    if (FAILED(XmlSetString(element, u"caption"sv, caption)) ||
        FAILED(XmlSetEnum(element, u"kind"sv, kind, kKindWords)) ||
        (kind == kTabShortcut && sort != kSortDefault &&
         FAILED(XmlSetEnum(element, u"sort"sv, sort, kSortWords))) ||
        (appname != kAppnameDefault &&
         FAILED(XmlSetEnum(element, u"appname"sv, appname, kAppnameWords))) ||
        (showicons > 0 && FAILED(XmlSetInt(element, u"showicons"sv, showicons)))) {
      return E_FAIL;
    }
  }
  if (kind != kTabShortcut) return S_OK;
  for (const CShortcutInfo* record : shortcuts) {
    XmlAppendIndented(element, u"\r\n\t\t"sv, u"shortcut"sv,
                      [record](XmlNode child) { return record->WriteXml(child); });
  }
  if (shortcuts.Count() > 0) XmlAppendText(element, u"\r\n\t"sv);
  return S_OK;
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
