// The root of the configuration model, shared by every plugin object of the process: the loaded
// group sets (each shared by every object that shows it), the objects to tell about changes, the
// usage statistics store, the plugin's commands, the folder placeholders, the screen metrics and
// the folder of the plugin's module, where the configuration files lie. There is at most one; the
// first plugin object creates it and the last one deletes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/home_notifier.h"
#include "model/home_registry.h"
#include "model/list.h"
#include "model/persistent.h"
#include "model/placeholders.h"
#include "model/plugin_command.h"
#include "model/tab_set.h"

namespace ts {

class CHomeData : public CPersistent {
 public:
  CHomeData();
  ~CHomeData() override;
  CHomeData(const CHomeData&) = delete;
  CHomeData& operator=(const CHomeData&) = delete;

  // The stream carries the names of the loaded sets only; loading asks GetTabSet for each, so the
  // sets come from their files. E_FAIL when anything cannot be read; the sets asked for stay.
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream) override;

  // The loaded set of exactly this name (letter case counts), or null. Never loads.
  CTabSet* FindTabSet(std::u16string_view name) const;
  // The set of exactly this name, created and loaded from its file on first use. A missing or
  // unreadable file gives an empty set with default settings, and so does a name that is not
  // safe to use in a path, which never reaches the file system.
  CTabSet& GetTabSet(std::u16string_view name);
  // "<module folder>\<name>.xml"; with mustExist, default.xml of the same folder when that file
  // does not exist. Nothing for a name that is not safe to use in a path.
  std::optional<std::u16string> GetConfigPath(std::u16string_view name, bool mustExist) const;

  int32_t refCount = 1;
  CList<CHomeNotifier> notifiers;  // the plugin objects, in registration order; not owned
  CList<CTabSet> tabSets;          // owned
  CHomeRegistry registry{u"\\Software\\Tamsel\\Shortcut\\"};
  CList<PluginCommand> commands;  // the plugin's commands; owned
  PlaceholderTable placeholders;

  // Screen metrics, read once; the larger figures are the QVGA screens' (240 or 320 wide).
  bool isQvga = false;
  int32_t iconWidth = 0;
  int32_t smallIconWidth = 0;
  int32_t tabHeight = 0;
  int32_t smallRowHeight = 0;
  int32_t largeRowHeight = 0;
  int32_t captionHeight = 0;
  int32_t bottomMargin = 0;
  int32_t tabGap = 0;
  int32_t iconSpacing = 0;

  std::u16string moduleFolder;  // without a trailing backslash
};

// The home data of the process, or null while no plugin object holds it.
CHomeData* HomeData();
// Creates the home data for the first holder, or adds a reference for another.
void AcquireHomeData();
// Drops a reference; the last one deletes the home data with all its group sets.
void ReleaseHomeData();

// Texts of the module's string table, loaded when the home data is created and kept for the life
// of the module: the question asked before a shortcut that wants confirmation is started, and the
// caption a new group starts with.
const std::u16string& ConfirmLaunchText();
const std::u16string& NewGroupCaption();

}  // namespace ts
