/*
 * Builds the table of plugin commands and ties handlers to its rows by name. Handlers and tables
 * may arrive in either order: InstallCommandHandler remembers the handler and also updates the
 * rows of the current home data, while AddCommand looks up what was remembered when it makes a
 * row.
 */
#include "model/plugin_command.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "model/command_resources.h"
#include "model/home_data.h"
#include "model/module_handle.h"
#include "model/owned_list.h"
#include "model/strings.h"
#include "platform/modules.h"

namespace ts {

namespace {

struct CommandRow {
  std::u16string_view name;
  uint32_t captionId;
  int32_t iconNumber;
};

// The library's resource numbers of each command's caption and icon.
constexpr CommandRow kCommandRows[] = {
    {kOptionCommand, IDS_CMD_OPTION, IDI_CMD_OPTION},
    {kHelpCommand, IDS_CMD_HELP, IDI_CMD_HELP},
    {kRestartCommand, IDS_CMD_RESTART, IDI_CMD_RESTART},
    {kShutdownCommand, IDS_CMD_SHUTDOWN, IDI_CMD_SHUTDOWN},
};

struct InstalledHandler {
  // An owned copy, because the name passed in is only a view and this list outlives the call.
  std::u16string name;
  CommandHandler handler;
};

// Kept for the life of the library: home data comes and goes, the installed handlers stay.
std::vector<InstalledHandler>& InstalledHandlers() {
  static std::vector<InstalledHandler> installed;
  return installed;
}

CommandHandler InstalledHandlerFor(std::u16string_view name) {
  for (const InstalledHandler& installed : InstalledHandlers()) {
    if (EqualNoCase(installed.name, name)) return installed.handler;
  }
  return nullptr;
}

std::u16string LoadCaption(uint32_t id) {
  platform::modules::Module* module = PluginModule();
  std::u16string caption = module ? platform::modules::LoadString(module, id) : u"";
  // Cuts by UTF-16 units: a text of 300 units keeps its first 255. Without a plugin module the
  // caption is empty.
  if (caption.size() > kCommandCaptionLength) caption.resize(kCommandCaptionLength);
  return caption;
}

}  // namespace

void InstallCommandHandler(std::u16string_view name, CommandHandler handler) {
  std::vector<InstalledHandler>& installed = InstalledHandlers();
  auto known = std::find_if(installed.begin(), installed.end(), [&](const InstalledHandler& row) {
    return EqualNoCase(row.name, name);
  });
  // Replacing the handler keeps one entry per name, ignoring case; a second entry would never be
  // found, as the lookup stops at the first.
  if (known != installed.end()) {
    known->handler = handler;
  } else {
    installed.push_back({std::u16string(name), handler});
  }
  // Without home data there are no rows to update yet; they pick the handler up when AddCommand
  // creates them.
  if (CHomeData* home = HomeData()) {
    for (PluginCommand* command : home->commands) {
      if (EqualNoCase(command->name, name)) command->handler = handler;
    }
  }
}

PluginCommand& AddCommand(CList<PluginCommand>& table, std::u16string_view name, uint32_t captionId,
                          int32_t iconNumber) {
  // The unique_ptr owns the row until the table adopts it, so an exception while the fields are
  // filled does not leak it.
  auto command = std::make_unique<PluginCommand>();
  command->name = name;
  command->caption = LoadCaption(captionId);
  command->handler = InstalledHandlerFor(name);
  command->iconNumber = iconNumber;
  return AdoptItem(table, std::move(command));
}

// Rows are added without clearing the table or looking for duplicates, so this is meant for an
// empty table: a second call would list each command twice.
void BuildCommandTable(CList<PluginCommand>& table) {
  for (const CommandRow& row : kCommandRows)
    AddCommand(table, row.name, row.captionId, row.iconNumber);
}

}  // namespace ts
