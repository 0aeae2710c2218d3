// One shortcut as the user configured it: what it points at, how it is started and which icon it
// shows. A record belongs to one group, which creates it, keeps it and deletes it. Besides the
// fields of its "shortcut" element it carries the engine's run-time state: the entries built from
// it, the plugin command it names and its place for sorting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/list.h"
#include "model/persistent.h"
#include "model/shortcut_entry.h"
#include "model/xml.h"

namespace ts {

class CTab;
class PlaceholderTable;
class XmlTextWriter;
struct PluginCommand;

// What a record points at (its "cmd" attribute).
constexpr int32_t kShortcutNone = 0;  // an empty place: no entries, nothing to start
constexpr int32_t kShortcutFile = 1;
constexpr int32_t kShortcutDir = 2;  // a folder whose matching files are listed
constexpr int32_t kShortcutCmd = 3;  // one of the plugin's own commands

class CShortcutInfo final : public CPersistent {
 public:
  explicit CShortcutInfo(CTab& group);
  ~CShortcutInfo() override;
  CShortcutInfo(const CShortcutInfo&) = delete;
  CShortcutInfo& operator=(const CShortcutInfo&) = delete;
  // Records come from a pool of their own: a set is read and torn down by the thousand.
  static void* operator new(size_t size);
  static void operator delete(void* record) noexcept;

  // Reads the element's attributes over the current fields, then expands the target's
  // placeholder by the table. E_FAIL when an attribute cannot be read; the fields read so far keep
  // their values.
  HRESULT ReadXml(XmlNode element, const PlaceholderTable& placeholders);
  // Writes the attributes that differ from their defaults, the target in placeholder form.
  HRESULT WriteXml(XmlNode element, const PlaceholderTable& placeholders) const;
  // The same attributes, into the element the writer has just started.
  void WriteText(XmlTextWriter& out, const PlaceholderTable& placeholders) const;
  // Takes over the configured fields of the other record; group, command and position stay. The
  // entries are cleared, so the next refresh builds them from the copied fields.
  void CopyFrom(const CShortcutInfo& other);

  uint32_t freeSpaceStamp = 0;  // free KB of a folder's volume when its entries were built
  bool built = false;
  CTab* group;
  CList<CShortcutEntry> entries;  // owned
  std::u16string target;          // a file path, a folder path or a command name
  std::u16string args;
  std::u16string mask;  // file name pattern of a folder; empty for the default pattern
  std::u16string iconfile;
  PluginCommand* command = nullptr;  // the command a kShortcutCmd target names
  int32_t kind = kShortcutFile;
  int32_t iconindex = 0;  // icon resource number within iconfile
  bool incsub = false;
  bool confirm = false;
  int32_t position = 0;  // index in the group's list, set before every sort
};

}  // namespace ts
