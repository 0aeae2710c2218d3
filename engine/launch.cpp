/*
 * Starts a list entry in a fixed order: the question, the usage record, then the shell or the
 * command's handler, as the record's kind decides.
 */
#include "engine/launch.h"

#include "engine/commands.h"
#include "engine/entry_names.h"
#include "engine/usage.h"
#include "model/home_data.h"
#include "model/plugin_command.h"
#include "model/shortcut_info.h"
#include "platform/shell.h"
#include "platform/ui.h"

namespace ts {

namespace {

constexpr size_t kConfirmedNameLength = 255;
constexpr std::u16string_view kNamePlace = u"%s";

// No owner window and the device's default caption. Only a No declines; a box that could not be
// shown does not stop the start.
bool UserConfirms(CShortcutEntry& entry) {
  namespace ui = platform::ui;
  const std::u16string question = FormatConfirmation(ConfirmLaunchText(), EntryName(entry));
  return ui::ShowMessageBox(question, u"", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDNO;
}

}  // namespace

// Only the first "%s" is replaced, and the inserted name is not searched again, so a name holding
// "%s" keeps it. A text without the place is returned unchanged.
std::u16string FormatConfirmation(std::u16string_view text, std::u16string_view name) {
  std::u16string question(text);
  const size_t place = question.find(kNamePlace);
  if (place != std::u16string::npos) {
    question.replace(place, kNamePlace.size(), name.substr(0, kConfirmedNameLength));
  }
  return question;
}

void LaunchEntry(CShortcutEntry& entry, bool& orderChanged) {
  // Cleared first, so that a declined start reports no new order.
  orderChanged = false;
  const CShortcutInfo& record = *entry.record;
  if (record.confirm && !UserConfirms(entry)) return;
  // Comes before the start, so a start that then fails, or an entry with an empty path, has been
  // through the usage record too.
  RecordLaunch(entry, orderChanged);
  switch (record.kind) {
    case kShortcutFile:
    case kShortcutDir:
      if (!entry.path.empty()) platform::shell::Execute(u"Open", entry.path, record.args);
      break;
    case kShortcutCmd:
      if (record.command) RunCommand(*record.command, entry);
      break;
    default:
      break;
  }
}

}  // namespace ts
