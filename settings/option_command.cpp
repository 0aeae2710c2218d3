#include "settings/option_command.h"

#include "engine/commands.h"
#include "engine/refresh.h"
#include "model/plugin_command.h"
#include "model/tab.h"
#include "platform/ui.h"
#include "settings/settings_window.h"

namespace ts {

void InstallOptionCommand() { InstallCommandHandler(kOptionCommand, RunOptionCommand); }

void RunOptionCommand(CShortcutEntry& entry) {
  // The window may replace every group of the set, this entry's among them: only the set is kept.
  CTabSet* set = entry.group ? entry.group->set : nullptr;
  // An accepted window has saved the set, its option shortcut made sure of, before the set took
  // it: the band shows only what the file holds.
  if (!set || !ShowSettingsWindow(*set)) return;
  const platform::ui::WaitCursor busy;
  BroadcastDataChange(*set);
}

}  // namespace ts
