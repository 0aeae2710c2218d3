#include "engine/entries.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/commands.h"
#include "engine/entry_names.h"
#include "engine/usage.h"
#include "engine/usage_reader.h"
#include "model/strings.h"
#include "model/tab.h"
#include "platform/files.h"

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

// A record's one entry: a file or a plugin command.
// A file's name waits until it is shown, unless figures may be kept under it.
void AddSingleEntry(CShortcutInfo& record, std::u16string_view path, const UsageReader& usage) {
  AddEntry(record, std::u16string(path), [&](CShortcutEntry& entry) {
    if (NamesFiles(record) && !usage.MayHold(entry)) return;
    ResolveEntryName(entry);
    usage.Load(entry);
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
  std::optional<UsageReader> usage;
  BuildEntries(record, usage);
}

void BuildEntries(CShortcutInfo& record, std::optional<UsageReader>& usage) {
  ClearEntries(record);
  if (record.kind == kShortcutNone) return;
  if (!usage) usage.emplace();
  switch (record.kind) {
    case kShortcutDir:
      ScanFolderWith(record, record.target, *usage);
      break;
    case kShortcutCmd:
      record.command = FindCommand(record.target);
      AddSingleEntry(record, record.target, *usage);
      break;
    case kShortcutFile:
      AddSingleEntry(record, record.target, *usage);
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
  std::optional<UsageReader> usage;
  return EnsureEntries(record, usage);
}

bool EnsureEntries(CShortcutInfo& record, std::optional<UsageReader>& usage) {
  if (record.kind == kShortcutNone) return false;
  if (record.kind != kShortcutDir) {
    if (record.built) return false;
    BuildEntries(record, usage);
    return true;
  }
  uint32_t freeKB = 0;
  GetDiskUsage(record.target, freeKB);
  if (freeKB == record.freeSpaceStamp) return false;
  BuildEntries(record, usage);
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
