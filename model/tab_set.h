// A group set: everything one plugin configuration holds, its groups in order and the display
// settings that apply to all of them. One set is one configuration file, named after the set, in
// the plugin's folder; the file's root element is the set's "tabset" element.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/home_color.h"
#include "model/list.h"
#include "model/persistent.h"
#include "model/tab.h"
#include "model/xml.h"

namespace ts {

class XmlTextWriter;

// How the groups are shown.
constexpr int32_t kModeTabset = 0;     // a tab strip and the current group's icon rows
constexpr int32_t kModeMultiline = 1;  // every group on a line of its own

// Caption sizes of the tab strip, smallest to largest.
constexpr int32_t kTabFontSmallest = 0;
constexpr int32_t kTabFontSmaller = 1;
constexpr int32_t kTabFontMedium = 2;
constexpr int32_t kTabFontLarger = 3;
constexpr int32_t kTabFontLargest = 4;

// The colour roles of a set, by index into CTabSet::colours. "Selected" means the plugin holds the
// home screen's selection.
enum TabSetColour : int32_t {
  kTabCaption = 0,
  kCurrentTabCaption = 1,
  kTabCaptionSelected = 2,
  kCurrentTabCaptionSelected = 3,
  kCurrentTabFill = 4,
  kCurrentTabFrame = 5,
  kCurrentTabFillSelected = 6,
  kCurrentTabFrameSelected = 7,
  kIconHighlight = 8,
  kSelectedCaption = 9,
  kSelectedCaptionSelected = 10,
  kTabSetColourCount = 11,
};

// The colour texts of a new set, by role.
extern const std::array<std::u16string_view, kTabSetColourCount> kDefaultColourTexts;

// The settings that are reset and copied as one block.
struct TabSetSettings {
  int32_t mode = kModeTabset;
  bool smallicon = true;
  int32_t tabfontsize = kTabFontMedium;
  int32_t sort = kSortRecent;  // the groups' default ordering
  int32_t appname = kAppnameDefault;
  int32_t showicons = 5;
  bool shortcutFirst = false;  // icon rows above the tab strip
  int32_t maxrows = 1;         // 1 to 9
  bool autorow = true;         // rows follow the current group's need, up to maxrows
  bool autohidetab = true;     // no tab strip for a single group
};

// True for a name that can only ever name a file inside the plugin's folder: not empty, no path
// separator, no "..", no drive or device prefix, nothing the device forbids in a file name. A set
// whose name is not safe is never loaded from or saved to a file.
bool IsSafeTabSetName(std::u16string_view name);

class CTabSet : public CPersistent {
 public:
  CTabSet();
  ~CTabSet() override;
  CTabSet(const CTabSet&) = delete;
  CTabSet& operator=(const CTabSet&) = delete;

  // Clears the set, reads the attributes, then appends a group for each "tab" child. A group that
  // fails to read is dropped and ends the read with E_FAIL; the groups read before it stay.
  HRESULT ReadXml(XmlNode element, const PlaceholderTable& placeholders);
  // Writes the attributes that differ from their defaults and one indented "tab" child per group;
  // a group whose element cannot be written is left out.
  HRESULT WriteXml(XmlNode element, const PlaceholderTable& placeholders) const;
  // The same attributes and children, into the element the writer has just started.
  void WriteText(XmlTextWriter& out, const PlaceholderTable& placeholders) const;
  // Replaces the groups by copies of the other set's and takes over its name, settings and
  // colours. The current group stays unset until the set is refreshed.
  void CopyFrom(const CTabSet& other);

  // The configuration file. LoadFile is false when there is no file at the path (the set is then
  // empty with default settings); a file that does not parse, or has no "tabset" element, loads
  // as an empty set and gives true. SaveFile replaces the file in one step: when anything fails,
  // the old file stays as it was and the result is false.
  // Targets are collapsed into and expanded from the placeholders of the given table.
  bool LoadFile(std::u16string_view path, const PlaceholderTable& placeholders);
  bool SaveFile(std::u16string_view path, const PlaceholderTable& placeholders) const;
  bool ReadDocument(const XmlDocument& doc, const PlaceholderTable& placeholders);
  bool WriteDocument(XmlDocument& doc, const PlaceholderTable& placeholders) const;
  // The file's text as WriteDocument and XmlSave give it, written without building the document.
  void WriteDocumentText(XmlTextWriter& out, const PlaceholderTable& placeholders) const;

  // A new group of this set, appended to its groups.
  CTab& AddGroup();
  // Every setting back to its default, the first group current, nothing scrolled.
  void Reset();
  // Deletes every group, last first, resets and leaves no group current. Name and colours stay.
  void Clear();

  CList<CTab> groups;  // owned
  std::u16string name;
  int32_t currentGroup = 0;  // -1 after clearing
  TabSetSettings settings;
  int32_t tabScroll = 0;  // horizontal scroll of the tab strip, in pixels
  int32_t rowsUsed = 1;
  int32_t rowSlots = 1;
  int32_t iconsPerRow = 0;
  int32_t rowMargin = 0;
  int32_t listColumn = 0;
  int32_t selectionRow = 0;
  std::array<CHomeColor, kTabSetColourCount> colours;
};

}  // namespace ts
