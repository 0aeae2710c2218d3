#include "engine/entries.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/commands.h"
#include "engine/entry_names.h"
#include "engine/path_length.h"
#include "engine/usage_reader.h"
#include "model/strings.h"
#include "model/tab.h"
#include "platform/files.h"
#include "platform/shell.h"

namespace ts {

namespace {

using platform::files::FindData;
using platform::files::Finder;

// The entry's name is resolved before its figures are read, since they are kept under its name;
// complete does both.
template <class Complete>
void AddEntry(CShortcutInfo& record, std::u16string path, Complete complete) {
  auto entry = std::make_unique<CShortcutEntry>(record);
  entry->path = std::move(path);
  complete(*entry);
  CShortcutEntry& added = *entry;
  // The record owns the entry once the list holds it; a list that cannot grow leaves it here.
  added.expansionIndex = record.entries.Add(entry.get());
  entry.release();
  record.group->entries.Add(&added);
}

// A file's name as the shell gives it, found in its folder's listing: a file that is not there
// has none.
void NameFromListing(CShortcutEntry& entry, FolderListings& listings) {
  entry.named = true;
  const FindData* found = listings.Find(entry.path);
  if (!found) return;
  const std::u16string spelled = JoinPath(
      std::u16string_view(entry.path).substr(0, entry.path.find_last_of(u'\\')), found->name);
  std::u16string shown;
  if (platform::shell::GetDisplayName(spelled, *found, shown)) entry.name = std::move(shown);
}

// A record's one entry: a file or a plugin command. It is named as it is built, so that a file
// that goes away later (on a storage card taken out) is still started and counted under its name.
void AddSingleEntry(CShortcutInfo& record, std::u16string_view path, GroupBuild& build) {
  AddEntry(record, std::u16string(path), [&](CShortcutEntry& entry) {
    if (NamesFiles(record)) {
      NameFromListing(entry, build.listings);
    } else {
      ResolveEntryName(entry);
    }
    build.usage->Load(entry);
  });
}

// Calls visit for every item the pattern finds, in the order the device gives them.
template <class Visit>
void ForEachFound(std::u16string_view pattern, Visit visit) {
  if (pattern.size() > kMaxPathLength) return;
  FindData found;
  std::optional<Finder> finder = Finder::First(pattern, found);
  if (!finder) return;
  do {
    visit(found);
  } while (finder->Next(found));
}

bool IsHidden(const FindData& found) {
  return (found.attributes & platform::files::kAttrHidden) != 0;
}

bool IsFolder(const FindData& found) {
  return (found.attributes & platform::files::kAttrDirectory) != 0;
}

// The figures of all the folder's entries come from one reader, made once for the whole scan.
void ScanFolderWith(CShortcutInfo& record, std::u16string_view folder, const UsageReader& usage) {
  const std::u16string_view mask = record.mask.empty() ? kDefaultFolderMask : record.mask;
  ForEachFound(JoinPath(folder, mask), [&](const FindData& found) {
    if (IsHidden(found) || IsFolder(found)) return;
    std::u16string path = JoinPath(folder, found.name);
    if (path.size() > kMaxPathLength) return;
    AddEntry(record, std::move(path), [&](CShortcutEntry& entry) {
      ResolveEntryName(entry, found);
      usage.Load(entry);
    });
  });
  if (!record.incsub) return;
  ForEachFound(JoinPath(folder, u"*.*"), [&](const FindData& found) {
    if (IsHidden(found) || !IsFolder(found) || found.name == u"." || found.name == u"..") return;
    ScanFolderWith(record, JoinPath(folder, found.name), usage);
  });
}

}  // namespace

void BuildEntries(CShortcutInfo& record) {
  GroupBuild build;
  BuildEntries(record, build);
}

void BuildEntries(CShortcutInfo& record, GroupBuild& build) {
  ClearEntries(record);
  if (record.kind == kShortcutNone) return;
  if (!build.usage) build.usage.emplace();
  switch (record.kind) {
    case kShortcutDir:
      ScanFolderWith(record, record.target, *build.usage);
      break;
    case kShortcutCmd:
      record.command = FindCommand(record.target);
      AddSingleEntry(record, record.target, build);
      break;
    case kShortcutFile:
      AddSingleEntry(record, record.target, build);
      break;
    default:
      break;
  }
  record.built = true;
}

void ScanFolder(CShortcutInfo& record, std::u16string_view folder) {
  ScanFolderWith(record, folder, UsageReader());
}

bool EnsureEntries(CShortcutInfo& record) {
  GroupBuild build;
  return EnsureEntries(record, build);
}

bool EnsureEntries(CShortcutInfo& record, GroupBuild& build) {
  if (record.kind == kShortcutNone) return false;
  if (record.kind != kShortcutDir) {
    if (record.built) return false;
    BuildEntries(record, build);
    return true;
  }
  uint32_t freeKB = 0;
  GetDiskUsage(record.target, freeKB);
  if (freeKB == record.freeSpaceStamp) return false;
  BuildEntries(record, build);
  record.freeSpaceStamp = freeKB;
  return true;
}

bool GetDiskUsage(std::u16string_view path, uint32_t& freeKB) {
  uint64_t free = 0;
  if (!platform::files::GetFreeSpaceKB(path, free)) {
    freeKB = 0;
    return false;
  }
  freeKB = static_cast<uint32_t>(free);
  return true;
}

}  // namespace ts
