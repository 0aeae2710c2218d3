#include "settings/folder_listing.h"

#include <memory>
#include <optional>

#include "model/owned_list.h"
#include "model/strings.h"
#include "platform/text.h"

namespace ts {

namespace {

namespace files = platform::files;

int CompareLowerCase(std::u16string_view a, std::u16string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const char16_t left = platform::text::LowerChar(a[i]);
    const char16_t right = platform::text::LowerChar(b[i]);
    if (left != right) return left < right ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool IsListed(const files::FindData& entry, bool foldersOnly) {
  if (entry.attributes & files::kAttrHidden) return false;
  if (entry.name.empty() || entry.name == u".") return false;
  return !foldersOnly || IsFolderEntry(entry);
}

}  // namespace

bool IsFolderEntry(const files::FindData& entry) {
  return (entry.attributes & files::kAttrDirectory) != 0;
}

int CompareFolderEntries(const files::FindData& a, const files::FindData& b) {
  if (a.name == kParentEntry) return -1;
  if (b.name == kParentEntry) return 1;
  if (IsFolderEntry(a) != IsFolderEntry(b)) return IsFolderEntry(a) ? -1 : 1;
  return CompareLowerCase(a.name, b.name);
}

FolderListing::~FolderListing() { Clear(); }

void FolderListing::Clear() { DeleteItemsFirstToLast(entries_); }

void FolderListing::Add(const files::FindData& entry) {
  AdoptItem(entries_, std::make_unique<files::FindData>(entry));
}

void FolderListing::List(std::u16string_view folder, bool foldersOnly) {
  Clear();
  bool hasParent = false;
  files::FindData found;
  // The empty root folder gives the pattern "\*.*", and "\a" gives "\a\*.*".
  std::optional<files::Finder> finder =
      files::Finder::First(std::u16string(folder) + u"\\*.*", found);
  for (bool more = finder.has_value(); more; more = finder->Next(found)) {
    if (!IsListed(found, foldersOnly)) continue;
    hasParent = hasParent || found.name == kParentEntry;
    Add(found);
  }
  // A folder that cannot be read, or whose search reports no "..", still gets this entry, so the
  // user can leave it.
  if (!hasParent && !folder.empty()) Add({files::kAttrDirectory, 0, std::u16string(kParentEntry)});
  if (entries_.Count() >= 2) {
    entries_.Sort([](const files::FindData* a, const files::FindData* b) {
      return CompareFolderEntries(*a, *b);
    });
  }
}

int32_t FolderListing::Find(std::u16string_view name) const {
  for (int32_t i = 0; i < entries_.Count(); ++i) {
    if (EqualNoCase(entries_.Get(i)->name, name)) return i;
  }
  return -1;
}

}  // namespace ts
