// A group set file that comes from outside (a phone, an editor) and is to replace the file of its
// set in the band's folder. Everything is checked before anything changes: the name, the size,
// that the text is well-formed UTF-8 XML, and that the band's own loader reads it whole. The file
// then replaces the set's file in one step, and the file it replaces stays beside it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tsemu {

// Far above a set of thousands of shortcuts (about 150 bytes each), and small enough to hold in
// memory while it is checked.
inline constexpr size_t kMaxGroupSetFileBytes = 1024 * 1024;
// Leaves the path of the kept file ("\Program Files\Tamsel\NAME.xml.bak") well inside the
// device's 259 characters.
inline constexpr size_t kMaxGroupSetFileName = 128;

// nullopt when the file may replace its set's file; otherwise what is wrong with it and, for its
// text, where (line and column).
std::optional<std::string> GroupSetFileFault(std::string_view fileName, std::string_view bytes);

struct ReplacedGroupSet {
  std::u16string path;      // "\Program Files\Tamsel\data.xml"
  std::u16string previous;  // where the file it replaced is kept; empty when there was none
};

// Checks the file, then writes it into the band's folder: first the old file's copy beside it
// (NAME.xml.bak), then the new file, each in one step, so that a refusal, a full store or a kill
// at any moment leaves the old file or the new one and never less. Needs the device open.
std::optional<ReplacedGroupSet> ReplaceGroupSetFile(std::string_view fileName,
                                                    std::string_view bytes, std::string& error);

}  // namespace tsemu
