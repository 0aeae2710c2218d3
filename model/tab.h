// A group: a named collection of shortcut records that the band shows as one tab or one line, or,
// for a group of kind recent, the system's recently-used-programs list in place of records.
#pragma once

#include <cstdint>
#include <string>

#include "model/list.h"
#include "model/persistent.h"
#include "model/shortcut_entry.h"
#include "model/shortcut_info.h"
#include "model/xml.h"

namespace ts {

class CTabSet;
class XmlTextWriter;

// What a group shows (its "kind" attribute).
constexpr int32_t kTabShortcut = 0;
constexpr int32_t kTabRecent = 1;  // the recently-used-programs list; no records of its own

// Ordering of a group's entries; a group's 0 defers to its set's.
constexpr int32_t kSortDefault = 0;
constexpr int32_t kSortNone = 1;
constexpr int32_t kSortRecent = 2;     // by last use
constexpr int32_t kSortFrequency = 3;  // by use count

// Where an entry's caption stands; a group's 0 defers to its set's.
constexpr int32_t kAppnameDefault = 0;
constexpr int32_t kAppnameHide = 1;
constexpr int32_t kAppnameRight = 2;
constexpr int32_t kAppnameBottom = 3;

// Words of the ordering and caption settings, shared by groups and group sets. Older files say
// "false" and "true" for hidden and right-hand captions.
inline constexpr XmlEnumEntry kSortWords[] = {
    {kSortDefault, u"default"},
    {kSortNone, u"none"},
    {kSortRecent, u"recent"},
    {kSortFrequency, u"frequency"},
};
inline constexpr XmlEnumEntry kAppnameWords[] = {
    {kAppnameHide, u"hide"},  {kAppnameRight, u"right"}, {kAppnameBottom, u"bottom"},
    {kAppnameHide, u"false"}, {kAppnameRight, u"true"},
};

class CTab : public CPersistent {
 public:
  explicit CTab(CTabSet& set);
  ~CTab() override;
  CTab(const CTab&) = delete;
  CTab& operator=(const CTab&) = delete;

  // Reads the attributes over the current fields, then (for a shortcut group) appends a record
  // for each "shortcut" child. A record that fails to read is dropped and ends the read with
  // E_FAIL; the records read before it stay.
  HRESULT ReadXml(XmlNode element, const PlaceholderTable& placeholders);
  // Writes the attributes and, for a shortcut group, one indented "shortcut" child per record; a
  // record whose element cannot be written is left out.
  HRESULT WriteXml(XmlNode element, const PlaceholderTable& placeholders) const;
  // The same attributes and children, into the element the writer has just started.
  void WriteText(XmlTextWriter& out, const PlaceholderTable& placeholders) const;
  // Replaces the records by copies of the other group's and takes over its settings.
  void CopyFrom(const CTab& other);

  // A new record of this group, appended to its records.
  CShortcutInfo& AddRecord();
  // Deletes every record, last first, and forgets the selection.
  void ClearRecords();

  // The settings that apply once the set's defaults are taken into account.
  int32_t EffectiveSort() const;
  int32_t EffectiveAppname() const;
  int32_t EffectiveShowicons() const;

  CList<CShortcutEntry> entries;  // every record's entries in display order; not owned
  std::u16string caption;
  CTabSet* set;
  CList<CShortcutInfo> shortcuts;  // owned
  int32_t kind = kTabShortcut;
  int32_t sort = kSortDefault;
  int32_t appname = kAppnameDefault;
  int32_t showicons = 0;  // 0 or less: the set's
  int32_t selectedItem = -1;
  int32_t column = 0;
  int32_t firstVisible = -1;
};

}  // namespace ts
