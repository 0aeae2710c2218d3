/*
 * Reads one folder, without descending into its subfolders, into two lists that are sorted
 * separately and then joined, shortcuts first.
 */
#include "emulator/home/start_menu_entries.h"

#include <algorithm>
#include <optional>

#include "platform/files.h"
#include "platform/text.h"

namespace tsemu {

namespace {

namespace files = platform::files;

constexpr std::u16string_view kShortcutExtension = u".lnk";

// Compares code units, so case matters: "Zoo" comes before "apple".
bool ByName(const StartMenuEntry& a, const StartMenuEntry& b) { return a.name < b.name; }

}  // namespace

std::vector<StartMenuEntry> ListStartMenuFolder(std::u16string_view folder) {
  std::vector<StartMenuEntry> shortcuts;
  std::vector<StartMenuEntry> folders;
  const std::u16string prefix = std::u16string(folder) + u"\\";
  files::FindData found;
  std::optional<files::Finder> finder = files::Finder::First(prefix + u"*", found);
  // When the search finds nothing there is no finder; the loop then never runs and the empty
  // optional is never dereferenced.
  for (bool more = finder.has_value(); more; more = finder->Next(found)) {
    if (found.attributes & files::kAttrHidden) continue;
    StartMenuEntry entry;
    entry.path = prefix + found.name;
    entry.folder = (found.attributes & files::kAttrDirectory) != 0;
    const bool shortcut =
        platform::text::EqualNoCase(platform::shell::ExtensionOf(found.name), kShortcutExtension);
    if (!entry.folder && !shortcut) continue;
    // An item the shell gives no display name is left out.
    if (!platform::shell::GetDisplayName(entry.path, found, entry.name)) continue;
    // The result is not checked: an entry stays in the list even when it gets no icon.
    platform::shell::GetSystemIcon(entry.path, platform::shell::IconSize::Small, entry.icon);
    (entry.folder ? folders : shortcuts).push_back(std::move(entry));
  }
  std::sort(shortcuts.begin(), shortcuts.end(), ByName);
  std::sort(folders.begin(), folders.end(), ByName);
  shortcuts.insert(shortcuts.end(), folders.begin(), folders.end());
  return shortcuts;
}

}  // namespace tsemu
