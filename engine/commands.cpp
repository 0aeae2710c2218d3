/*
 * Finds plugin commands by name in the home data's table, runs their handlers, and adds an
 * "option" shortcut to a set that lacks one. The lookups and RunCommand install the engine's
 * handlers for help, restart and shutdown before doing anything else.
 */
#include "engine/commands.h"

#include "model/home_data.h"
#include "model/strings.h"
#include "model/tab.h"
#include "platform/shell.h"

namespace ts {

namespace {

void RunHelpCommand(CShortcutEntry& /*entry*/) { OpenHelpFile(); }

void RunRestartCommand(CShortcutEntry& /*entry*/) {
  platform::shell::RequestSystemExit(platform::shell::SystemExit::Restart);
}

void RunShutdownCommand(CShortcutEntry& /*entry*/) {
  platform::shell::RequestSystemExit(platform::shell::SystemExit::PowerOff);
}

// Every command reaches its entries through the lookups below, so installing the engine's own
// handlers there, once, has them in place before any command can run.
void InstallEngineHandlers() {
  static const bool installed = [] {
    InstallCommandHandler(kHelpCommand, RunHelpCommand);
    InstallCommandHandler(kRestartCommand, RunRestartCommand);
    InstallCommandHandler(kShutdownCommand, RunShutdownCommand);
    return true;
  }();
  (void)installed;
}

}  // namespace

int32_t FindCommandIndex(std::u16string_view name) {
  InstallEngineHandlers();
  const CHomeData* home = HomeData();
  if (!home) return -1;
  for (int32_t i = 0; i < home->commands.Count(); ++i) {
    if (EqualNoCase(home->commands.Get(i)->name, name)) return i;
  }
  return -1;
}

// An index of 0 or more means that FindCommandIndex found home data, so HomeData() is used here
// without a second null test.
PluginCommand* FindCommand(std::u16string_view name) {
  const int32_t index = FindCommandIndex(name);
  return index >= 0 ? HomeData()->commands.Get(index) : nullptr;
}

void RunCommand(const PluginCommand& command, CShortcutEntry& entry) {
  InstallEngineHandlers();
  if (command.handler) command.handler(entry);
}

void OpenHelpFile() {
  if (const CHomeData* home = HomeData())
    platform::shell::Execute(u"Open", JoinPath(home->moduleFolder, kHelpFileName), u"");
}

// The kind is tested as well as the target: a file shortcut whose target happens to read "option"
// does not count.
bool IsOptionCommand(const CShortcutInfo* record) {
  return record && record->kind == kShortcutCmd && EqualNoCase(record->target, kOptionCommand);
}

void EnsureOptionCommand(CTabSet& set) {
  // All shortcut groups are searched before anything is added, so a second call finds the record
  // of the first and adds no other.
  for (const CTab* group : set.groups) {
    if (group->kind != kTabShortcut) continue;
    for (const CShortcutInfo* record : group->shortcuts) {
      if (IsOptionCommand(record)) return;
    }
  }
  // Walks from the back past groups of other kinds: with three groups, the last not a
  // kTabShortcut, the record goes to index 1.
  for (int32_t i = set.groups.Count() - 1; i >= 0; --i) {
    CTab& group = *set.groups.Get(i);
    if (group.kind != kTabShortcut) continue;
    CShortcutInfo& option = group.AddRecord();
    option.kind = kShortcutCmd;
    option.target = kOptionCommand;
    return;
  }
}

}  // namespace ts
