// The list entries of a shortcut record: one for a file or a plugin command, one per matching file
// for a folder. The record owns them; its group's entry list refers to them in display order.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/folder_listings.h"
#include "engine/usage_reader.h"
#include "model/shortcut_info.h"

namespace ts {

// The pattern a folder record lists when its mask is empty.
inline constexpr std::u16string_view kDefaultFolderMask = u"*.lnk";

// What the builds of a whole group share: the usage figures, read by the first record built (so
// that a group reads the usage keys once, and not at all when nothing is built), and the listings
// of the folders its files lie in.
struct GroupBuild {
  std::optional<UsageReader> usage;
  FolderListings listings;
};

// Throws the record's entries away and builds them anew from its fields. A record of kind none
// stays unbuilt; any other kind counts as built afterwards, also one that gave no entries.
void BuildEntries(CShortcutInfo& record);
void BuildEntries(CShortcutInfo& record, GroupBuild& build);

// Appends an entry for every matching file of the folder, then (with incsub) of its subfolders,
// depth first after the folder's own files. Hidden files and folders are left out, and so is
// anything whose path would be longer than the device accepts: it is skipped, never cut short
// into a path that names something else.
void ScanFolder(CShortcutInfo& record, std::u16string_view folder);

// Brings the entries up to date and tells whether they were rebuilt. A folder is listed again only
// when the free space of its volume (in whole KB) moved since the last build; other kinds are
// built once.
bool EnsureEntries(CShortcutInfo& record);
bool EnsureEntries(CShortcutInfo& record, GroupBuild& build);

// The free space of the volume holding the path, in KB; false (and 0) when it cannot be read.
bool GetDiskUsage(std::u16string_view path, uint32_t& freeKB);

}  // namespace ts
