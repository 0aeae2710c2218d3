/*
 * Finds the picture for a list entry, either an icon of its own or an index into a system image
 * list. EnsureIcon tries the record's icon file first, then the system icon for files and folders
 * or the plugin module's icon for commands. A flag and the time of the last query, both kept in
 * the entry, limit how often a load is repeated.
 */
#include "engine/entry_icons.h"

#include "engine/row_layout.h"
#include "model/module_handle.h"
#include "model/plugin_command.h"
#include "model/shortcut_info.h"
#include "model/tab.h"
#include "platform/clock.h"
#include "platform/modules.h"
#include "platform/shell.h"

namespace ts {

namespace {

// The larger minus the smaller, so the result never wraps. After the tick count restarts, now at
// 0x100 against a last query at 0xFFFFFF00 gives 0xFFFFFE00, a long gap.
uint32_t Distance(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

bool QueryDue(const CShortcutEntry& entry, uint32_t now) {
  return entry.lastQuery == 0 || Distance(now, entry.lastQuery) >= kIconRetryMs;
}

void QuerySystemIcon(CShortcutEntry& entry, bool small) {
  const uint32_t now = platform::clock::GetTickCount();
  if (!QueryDue(entry, now)) return;
  ReleaseIcon(entry);
  platform::shell::SystemIcon found;
  const auto size = small ? platform::shell::IconSize::Small : platform::shell::IconSize::Large;
  if (platform::shell::GetSystemIcon(entry.path, size, found)) {
    entry.imageList = found.imageList;
    entry.imageIndex = found.index;
  }
  // Stamped after a failure as well, so a path without an icon is not asked for at every call.
  entry.lastQuery = now;
}

void LoadCommandIcon(CShortcutEntry& entry, int size) {
  const PluginCommand* command = entry.record->command;
  // A missing command leaves iconTried unset, so the load is still tried once the command is
  // there.
  if (entry.iconTried || entry.icon || !command) return;
  if (platform::modules::Module* module = PluginModule()) {
    entry.icon = platform::icons::LoadModuleIcon(module, command->iconNumber, size);
  }
  entry.iconTried = true;
}

}  // namespace

bool EnsureIcon(CShortcutEntry& entry) {
  const CShortcutInfo& record = *entry.record;
  const CTabSet& set = *entry.group->set;
  const int size = IconSizeOf(set);
  if (!record.iconfile.empty() && !entry.iconTried && !entry.icon) {
    entry.icon = LoadModuleIcon(record.iconfile, record.iconindex, size);
    entry.iconTried = true;
  }
  switch (record.kind) {
    case kShortcutFile:
    case kShortcutDir:
      if (!entry.icon && !entry.path.empty()) QuerySystemIcon(entry, UsesSmallIcons(set));
      break;
    case kShortcutCmd:
      LoadCommandIcon(entry, size);
      break;
    default:
      break;
  }
  return entry.icon || entry.imageList;
}

void ReleaseIcon(CShortcutEntry& entry) {
  entry.icon = platform::icons::Icon();
  entry.imageList = nullptr;
  entry.imageIndex = -1;
  entry.iconTried = false;
}

platform::icons::Icon LoadModuleIcon(std::u16string_view modulePath, int32_t number, int size) {
  if (modulePath.empty()) return {};
  platform::modules::Module* module = platform::modules::Load(modulePath);
  if (!module) return {};
  // Only the low 16 bits count: 65537 asks for 1 and -1 for 65535. The module is freed only after
  // the icon has been loaded from it.
  platform::icons::Icon icon =
      platform::icons::LoadModuleIcon(module, static_cast<uint32_t>(number) & 0xFFFF, size);
  platform::modules::Free(module);
  return icon;
}

}  // namespace ts
