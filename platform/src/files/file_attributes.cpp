/*
 * Keeps attribute bits as database rows in which a missing row and zero bits mean the same:
 * reading finds 0 and storing 0 deletes. Rows are matched by exact path text, so every caller must
 * fold paths the same way.
 */
#include "files/file_attributes.h"

#include "platform/text.h"
#include "registry/database.h"

namespace platform::attributes {

uint32_t Stored(std::u16string_view foldedPath) {
  database::Statement select("SELECT attributes FROM file_attributes WHERE path = ?");
  select.Bind(1, text::ToUtf8(foldedPath));
  return select.Step() == SQLITE_ROW ? static_cast<uint32_t>(select.Int(0)) : 0;
}

bool Store(std::u16string_view foldedPath, uint32_t bits) {
  if (bits == 0) {
    database::Statement remove("DELETE FROM file_attributes WHERE path = ?");
    return remove.Bind(1, text::ToUtf8(foldedPath)).Run();
  }
  database::Statement upsert(
      "INSERT INTO file_attributes(path, attributes) VALUES(?, ?) "
      "ON CONFLICT(path) DO UPDATE SET attributes = excluded.attributes");
  return upsert.Bind(1, text::ToUtf8(foldedPath)).Bind(2, static_cast<int64_t>(bits)).Run();
}

// Used after a file or folder is removed, so that a later one of the same name does not inherit
// its bits.
void Forget(std::u16string_view foldedPath) { Store(foldedPath, 0); }

std::map<std::u16string, uint32_t> StoredInFolder(std::u16string_view foldedFolder) {
  // Every path below the folder sorts between "folder\" and "folder]" ("]" follows "\"); only
  // the direct children are kept.
  std::string prefix = text::ToUtf8(foldedFolder);
  // For "\my" the range runs from "\my\" to "\my]": "\my\a" is kept as "a", "\my\b\c" is dropped
  // below for its second separator, and "\mydocs" falls outside.
  if (prefix.empty() || prefix.back() != '\\') prefix += '\\';
  std::string end = prefix;
  end.back() = ']';
  database::Statement select(
      "SELECT path, attributes FROM file_attributes WHERE path >= ? AND path < ?");
  select.Bind(1, prefix).Bind(2, end);
  std::map<std::u16string, uint32_t> stored;
  while (select.Step() == SQLITE_ROW) {
    const std::string name = select.Text(0).substr(prefix.size());
    if (name.find('\\') == std::string::npos) {
      stored[text::FromUtf8(name)] = static_cast<uint32_t>(select.Int(1));
    }
  }
  return stored;
}

}  // namespace platform::attributes
