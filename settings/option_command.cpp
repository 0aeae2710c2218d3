#include "settings/option_command.h"

#include "engine/commands.h"
#include "engine/notifiers.h"
#include "engine/tab_sets.h"
#include "engine/wait_cursor.h"
#include "model/plugin_command.h"
#include "model/tab.h"
#include "settings/settings_window.h"

namespace ts {

namespace {

// The band never calls into the settings itself: the command's handler is put in place when the
// library is loaded, before any command table exists.
[[maybe_unused]] const bool optionCommandInstalled = [] {
  InstallCommandHandler(kOptionCommand, RunOptionCommand);
  return true;
}();

}  // namespace

void RunOptionCommand(CShortcutEntry& entry) {
  // The window may replace every group of the set, this entry's among them: only the set is kept.
  CTabSet* set = entry.group ? entry.group->set : nullptr;
  if (!set || !ShowSettingsWindow(*set)) return;
  WaitCursorOn();
  EnsureOptionCommand(*set);
  SaveTabSet(*set);
  BroadcastDataChange(*set);
  WaitCursorOff();
}

}  // namespace ts
