/*
 * Answers look-ups of paths from folder listings that are read on first need and kept as long as
 * the object. Find splits the path at its last backslash and searches the map that ListingOf
 * returns; both upper-case their keys the same way.
 */
#include "engine/folder_listings.h"

#include <optional>

#include "model/strings.h"
#include "platform/text.h"

namespace ts {

const FolderListings::Listing& FolderListings::ListingOf(std::u16string_view folder) {
  const std::u16string key = platform::text::Upper(folder);
  if (const auto listed = folders_.find(key); listed != folders_.end()) return listed->second;
  // Stored before the search, so a folder that cannot be listed stays as an empty listing and is
  // not searched again.
  Listing& listing = folders_[key];
  platform::files::FindData found;
  std::optional<platform::files::Finder> finder =
      platform::files::Finder::First(JoinPath(folder, u"*.*"), found);
  if (finder) {
    do {
      if (found.name != u"." && found.name != u"..") {
        listing.emplace(platform::text::Upper(found.name), found);
      }
    } while (finder->Next(found));
  }
  return listing;
}

const platform::files::FindData* FolderListings::Find(std::u16string_view path) {
  const size_t cut = path.find_last_of(u'\\');
  // Without a name after the last backslash there is nothing to look up: "\a\" has its cut at 2
  // and a size of 3.
  if (cut == std::u16string_view::npos || cut + 1 == path.size()) return nullptr;
  const Listing& listing = ListingOf(path.substr(0, cut));  // "" for the root, as JoinPath takes it
  const auto found = listing.find(platform::text::Upper(path.substr(cut + 1)));
  return found == listing.end() ? nullptr : &found->second;
}

}  // namespace ts
