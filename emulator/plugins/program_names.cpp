/*
 * Maps program paths to the names their Start menu shortcuts show, by walking the Programs folder
 * and its subfolders. Paths are upper-cased both when stored and when looked up, so their case
 * does not matter.
 */
#include "emulator/plugins/program_names.h"

#include "platform/files.h"
#include "platform/shell.h"
#include "platform/system.h"
#include "platform/text.h"

namespace tsemu {

namespace {

// Folders inside folders are followed this deep, which a Start menu never exceeds.
constexpr int kMaxDepth = 4;

std::u16string_view FileNameOf(std::u16string_view path) {
  const size_t slash = path.find_last_of(u'\\');
  return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

ProgramNames ProgramNames::FromStartMenu() {
  ProgramNames names;
  std::u16string programs;
  if (platform::system::GetSpecialFolder(platform::system::kCsidlPrograms, programs))
    names.AddFolder(programs, 0);
  return names;
}

void ProgramNames::AddFolder(const std::u16string& folder, int depth) {
  platform::files::FindData found;
  // The pattern takes in everything because subfolders are needed too; the extension is tested
  // below.
  auto finder = platform::files::Finder::First(folder + u"\\*", found);
  if (!finder) return;
  do {
    const std::u16string path = folder + u"\\" + found.name;
    if (found.attributes & platform::files::kAttrDirectory) {
      // Programs itself is depth 0, so folders at depth 4 are still read but their subfolders are
      // not.
      if (depth < kMaxDepth) AddFolder(path, depth + 1);
      continue;
    }
    if (!platform::text::EqualNoCase(platform::shell::ExtensionOf(path), u".lnk")) continue;
    const auto shortcut = platform::shell::ReadShortcut(path);
    std::u16string name;
    if (!shortcut || !platform::shell::GetDisplayName(path, found, name)) continue;
    // The first shortcut found names the program.
    byTarget_.emplace(platform::text::Upper(shortcut->target), name);
  } while (finder->Next(found));
}

std::u16string ProgramNames::NameOf(std::u16string_view program) const {
  if (const auto it = byTarget_.find(platform::text::Upper(program)); it != byTarget_.end()) {
    return it->second;
  }
  const std::u16string_view file = FileNameOf(program);
  const std::u16string_view extension = platform::shell::ExtensionOf(file);
  // The extension includes its dot: "addrbook.exe" loses 4 of its 12 characters and gives
  // "addrbook", so a program without a shortcut still gets a name.
  return std::u16string(file.substr(0, file.size() - extension.size()));
}

}  // namespace tsemu
