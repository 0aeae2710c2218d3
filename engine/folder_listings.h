// The folders that a group's file shortcuts lie in, each listed once for the group's build. A file
// that is not there is then told by a look-up in its folder's listing: asking the device for it
// would search the folder for another spelling of its name, once for every such shortcut.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/files.h"

namespace ts {

class FolderListings {
 public:
  // What the device finds at path, matched without regard to case as the device matches names;
  // nullptr when nothing is there.
  const platform::files::FindData* Find(std::u16string_view path);

 private:
  using Listing = std::unordered_map<std::u16string, platform::files::FindData>;  // upper-cased
  const Listing& ListingOf(std::u16string_view folder);

  std::unordered_map<std::u16string, Listing> folders_;  // by upper-cased folder path
};

}  // namespace ts
