// The schemes the installer offers: the "*.home.xml" files of a folder, in the order the device's
// file search gives them, each shown by its title.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "model/list.h"

namespace ts {

// The full paths of the listed schemes, in the order of the list box's rows. It owns its strings.
class SchemeList : public CList<std::u16string> {
 public:
  SchemeList() = default;
  ~SchemeList() override;
  void Append(std::u16string path);
};

using SchemeRowSink = std::function<void(std::u16string_view rowText)>;

// The file name of the installer's own generated scheme, which is never offered as a source.
inline constexpr std::u16string_view kGeneratedSchemeName = u"TShortcut.home.xml";

// Appends the visible scheme files of the folder (which ends with "\") to the list, and for each
// one a row to the sink: its title (GetSchemeTitle), or its file name when it has none.
void ListSchemes(SchemeList& schemes, const SchemeRowSink& appendRow, std::u16string_view folder);

}  // namespace ts
