/*
 * Collects a folder's scheme files into an owned list of paths and hands the caller one display
 * row for each. Calls for several folders add to the same list.
 */
#include "installer/scheme_list.h"

#include <memory>

#include "installer/scheme_title.h"
#include "model/owned_list.h"
#include "model/strings.h"
#include "platform/files.h"

namespace ts {

namespace {

bool IsOffered(const platform::files::FindData& found) {
  constexpr uint32_t kNotOffered = platform::files::kAttrHidden | platform::files::kAttrDirectory;
  // Either attribute bit rules a file out. Skipping the generated name keeps the installer's own
  // output from being picked as its next source.
  return (found.attributes & kNotOffered) == 0 && !EqualNoCase(found.name, kGeneratedSchemeName);
}

}  // namespace

SchemeList::~SchemeList() { DeleteItemsFirstToLast(*this); }

void SchemeList::Append(std::u16string path) {
  AdoptItem<std::u16string>(*this, std::make_unique<std::u16string>(std::move(path)));
}

void ListSchemes(SchemeList& schemes, const SchemeRowSink& appendRow, std::u16string_view folder) {
  const std::u16string folderText(folder);
  platform::files::FindData found;
  auto finder = platform::files::Finder::First(folderText + u"*.home.xml", found);
  if (!finder) return;
  do {
    // In a do-while loop, continue still evaluates the condition, so the search moves on to the
    // next file.
    if (!IsOffered(found)) continue;
    const std::u16string path = folderText + found.name;
    schemes.Append(path);
    std::u16string title;
    // A scheme without a readable title still gets a row, its file name, which keeps rows and
    // paths paired.
    appendRow(GetSchemeTitle(path, title, 0) ? title : found.name);
  } while (finder->Next(found));
}

}  // namespace ts
