// What the file browser lists of one folder: the entries that are not hidden, folders first,
// then by name without regard to case, and an entry ".." to go up from any folder below the root.
#pragma once

#include <string>
#include <string_view>

#include "model/list.h"
#include "platform/files.h"

namespace ts {

inline constexpr std::u16string_view kParentEntry = u"..";

class FolderListing {
 public:
  FolderListing() = default;
  ~FolderListing();
  FolderListing(const FolderListing&) = delete;
  FolderListing& operator=(const FolderListing&) = delete;

  // Lists `folder` (the empty folder is the root); with foldersOnly, folders alone.
  void List(std::u16string_view folder, bool foldersOnly);

  int32_t Count() const { return entries_.Count(); }
  const platform::files::FindData& At(int32_t index) const { return *entries_.Get(index); }
  // The first entry of this name, letter case ignored; -1 when there is none.
  int32_t Find(std::u16string_view name) const;

 private:
  void Clear();
  void Add(const platform::files::FindData& entry);

  CList<platform::files::FindData> entries_;  // owned
};

bool IsFolderEntry(const platform::files::FindData& entry);

// The browser's order: ".." first, then folders before files, then by name after conversion to
// lower case, a name before the longer names it begins. Negative when a goes before b.
int CompareFolderEntries(const platform::files::FindData& a, const platform::files::FindData& b);

}  // namespace ts
