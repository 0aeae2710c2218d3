#include "model/shortcut_info.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <new>
#include <string_view>

#include "model/placeholders.h"
#include "model/slot_pool.h"
#include "model/xml_writer.h"

namespace ts {

// Views of the names with their lengths known when compiled: they are passed for every record.
using namespace std::string_view_literals;

namespace {

constexpr XmlEnumEntry kKindWords[] = {
    {kShortcutFile, u"file"},
    {kShortcutDir, u"dir"},
    {kShortcutCmd, u"cmd"},
};

// Never destroyed, so that records released while the module's statics go still find it. Its
// blocks go back to the heap as they empty.
SlotPool& RecordPool() {
  alignas(SlotPool) static std::byte storage[sizeof(SlotPool)];
  static SlotPool* const pool = new (storage) SlotPool(sizeof(CShortcutInfo));
  return *pool;
}

}  // namespace

void* CShortcutInfo::operator new([[maybe_unused]] size_t size) {
  assert(size == sizeof(CShortcutInfo));
  return RecordPool().Allocate();
}

void CShortcutInfo::operator delete(void* record) noexcept { RecordPool().Release(record); }

CShortcutInfo::CShortcutInfo(CTab& group) : group(&group) {}

// Sets are torn down by the thousand records, most of them never built: only entries need clearing.
CShortcutInfo::~CShortcutInfo() {
  if (entries.Count() > 0) ClearEntries(*this);
}

HRESULT CShortcutInfo::ReadXml(XmlNode element, const PlaceholderTable& placeholders) {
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
  const HRESULT read = XmlGetAttributes(element, fields);
  if (FAILED(read)) return E_FAIL;
  // Only a target just read is in placeholder form.
  if (read == S_OK) ExpandPlaceholders(placeholders, target);
  return S_OK;
}

namespace {

// The attributes a record stores, in file order: those that differ from their defaults, the
// target in placeholder form (kept in stored, which the values point into).
class StoredAttributes : public XmlValueList<8> {
 public:
  StoredAttributes(const CShortcutInfo& record, const PlaceholderTable& placeholders) {
    // A kind outside the word table (an empty place) writes no "cmd".
    Add({u"cmd"sv, record.kind, kKindWords});
    if (!record.target.empty()) Add({u"target"sv, Collapsed(record.target, placeholders)});
    if (record.kind == kShortcutFile && !record.args.empty()) {
      Add({u"args"sv, std::u16string_view(record.args)});
    }
    if (record.kind == kShortcutDir && !record.mask.empty()) {
      Add({u"mask"sv, std::u16string_view(record.mask)});
    }
    if (record.kind == kShortcutDir && record.incsub) Add({u"incsub"sv, true});
    if (record.confirm) Add({u"confirm"sv, true});
    if (!record.iconfile.empty()) Add({u"iconfile"sv, std::u16string_view(record.iconfile)});
    if (record.iconindex > 0) Add({u"iconindex"sv, record.iconindex});
  }

 private:
  // The target as the file stores it. A collapsed target always fits a path buffer, which keeps
  // it on the stack; any other is the record's own text.
  std::u16string_view Collapsed(std::u16string_view target, const PlaceholderTable& placeholders) {
    const PlaceholderCollapse collapse = FindCollapse(placeholders, target);
    if (!collapse.row) return target;
    const std::u16string_view name = collapse.row->name;
    const std::u16string_view rest = target.substr(collapse.folderLength);
    std::copy(rest.begin(), rest.end(), std::copy(name.begin(), name.end(), collapsed_.begin()));
    return {collapsed_.data(), name.size() + rest.size()};
  }

  std::array<char16_t, kPathCapacity> collapsed_;
};

}  // namespace

HRESULT CShortcutInfo::WriteXml(XmlNode element, const PlaceholderTable& placeholders) const {
  if (!element.IsElement()) return S_OK;
  const StoredAttributes attributes(*this, placeholders);
  return FAILED(XmlSetAttributes(element, attributes.Values())) ? E_FAIL : S_OK;
}

void CShortcutInfo::WriteText(XmlTextWriter& out, const PlaceholderTable& placeholders) const {
  const StoredAttributes attributes(*this, placeholders);
  out.Attributes(attributes.Values());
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
