#include "model/shortcut_info.h"

#include <string_view>

#include "model/home_data.h"
#include "model/placeholders.h"

namespace ts {

// Views of the names with their lengths known when compiled: they are passed for every record.
using namespace std::string_view_literals;

namespace {

constexpr XmlEnumEntry kKindWords[] = {
    {kShortcutFile, u"file"},
    {kShortcutDir, u"dir"},
    {kShortcutCmd, u"cmd"},
};

// Targets are kept expanded in memory and collapsed in the file with the table of the running
// device; without home data there is no table, and paths stay as they are.
const PlaceholderTable& DevicePlaceholders() {
  static const PlaceholderTable none;
  const CHomeData* home = HomeData();
  return home ? home->placeholders : none;
}

}  // namespace

CShortcutInfo::CShortcutInfo(CTab& group) : group(&group) {}

CShortcutInfo::~CShortcutInfo() { ClearEntries(*this); }

HRESULT CShortcutInfo::ReadXml(XmlNode element) {
  if (!element.IsElement()) return S_OK;
  const XmlField fields[] = {
      {u"cmd"sv, kind, kKindWords},
      {u"target"sv, target},
      {u"args"sv, args},
      {u"mask"sv, mask},
      {u"incsub"sv, incsub},
      {u"confirm"sv, confirm},
      {u"iconfile"sv, iconfile},
      {u"iconindex"sv, iconindex},
  };
  if (FAILED(XmlGetAttributes(element, fields))) return E_FAIL;
  ExpandPlaceholders(DevicePlaceholders(), target);
  return S_OK;
}

HRESULT CShortcutInfo::WriteXml(XmlNode element) const {
  if (!element.IsElement()) return S_OK;
  std::u16string stored = target;
  CollapsePlaceholders(DevicePlaceholders(), stored);
  XmlValue values[8];
  size_t count = 0;
  // A kind outside the word table (an empty place) writes no "cmd".
  values[count++] = {u"cmd"sv, kind, kKindWords};
  if (!target.empty()) values[count++] = {u"target"sv, std::u16string_view(stored)};
  if (kind == kShortcutFile && !args.empty())
    values[count++] = {u"args"sv, std::u16string_view(args)};
  if (kind == kShortcutDir && !mask.empty())
    values[count++] = {u"mask"sv, std::u16string_view(mask)};
  if (kind == kShortcutDir && incsub) values[count++] = {u"incsub"sv, true};
  if (confirm) values[count++] = {u"confirm"sv, true};
  if (!iconfile.empty()) values[count++] = {u"iconfile"sv, std::u16string_view(iconfile)};
  if (iconindex > 0) values[count++] = {u"iconindex"sv, iconindex};
  return FAILED(XmlSetAttributes(element, {values, count})) ? E_FAIL : S_OK;
}

void CShortcutInfo::CopyFrom(const CShortcutInfo& other) {
  ClearEntries(*this);
  target = other.target;
  args = other.args;
  mask = other.mask;
  iconfile = other.iconfile;
  kind = other.kind;
  iconindex = other.iconindex;
  incsub = other.incsub;
  confirm = other.confirm;
}

}  // namespace ts
