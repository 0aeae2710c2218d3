#include "model/placeholders.h"

#include <algorithm>
#include <array>

#include "model/strings.h"
#include "platform/system.h"
#include "platform/text.h"

namespace ts {

namespace {

struct WellKnownFolder {
  std::u16string_view placeholder;
  int csidl;
};

// The order is part of the format: on equal matches the earlier row wins.
constexpr WellKnownFolder kWellKnownFolders[] = {
    {u"%CSIDL_APPDATA%", platform::system::kCsidlAppData},
    {u"%CSIDL_DESKTOP%", platform::system::kCsidlDesktop},
    {u"%CSIDL_FAVORITES%", platform::system::kCsidlFavorites},
    {u"%CSIDL_FONTS%", platform::system::kCsidlFonts},
    {u"%CSIDL_MYMUSIC%", platform::system::kCsidlMyMusic},
    {u"%CSIDL_PERSONAL%", platform::system::kCsidlPersonal},
    {u"%CSIDL_PROGRAMS%", platform::system::kCsidlPrograms},
    {u"%CSIDL_PROGRAM_FILES%", platform::system::kCsidlProgramFiles},
    {u"%CSIDL_RECENT%", platform::system::kCsidlRecent},
    {u"%CSIDL_SENDTO%", platform::system::kCsidlSendTo},
    {u"%CSIDL_STARTMENU%", platform::system::kCsidlStartMenu},
    {u"%CSIDL_STARTUP%", platform::system::kCsidlStartup},
    {u"%CSIDL_TEMPLATES%", platform::system::kCsidlTemplates},
    {u"%CSIDL_WINDOWS%", platform::system::kCsidlWindows},
};

// A unit of a path as the device matches it, in upper case and with "/" read as "\\".
char16_t UpperPathUnit(char16_t c) {
  if (c == u'/') return u'\\';
  // Paths are nearly all ASCII, and those letters are upper-cased here without asking the
  // device's case table.
  if (c < 0x80) return platform::text::UpperAscii(c);
  return platform::text::UpperChar(c);
}

// A path as the device matches it: in a buffer of kPathCapacity characters, every "/" read as
// "\\". It is compared with rows in upper case, as EqualNoCase compares; most rows are ruled out by
// their length alone, so the path is upper-cased only as far as a row that passes needs.
class MatchedPath {
 public:
  explicit MatchedPath(std::u16string_view path) : path_(path.substr(0, kPathCapacity - 1)) {}

  // Whether the path starts with a prefix in upper case, which the caller has already found to
  // end where the path ends or has a separator.
  bool StartsWith(std::u16string_view upperPrefix) {
    const size_t length = upperPrefix.size();
    UpperTo(length);
    // Last unit first: rows share their beginnings ("%CSIDL_", "\\Windows\\") and differ at
    // their ends.
    for (size_t i = length; i-- > 0;) {
      if (upper_[i] != upperPrefix[i]) return false;
    }
    return true;
  }

 private:
  void UpperTo(size_t length) {
    for (; done_ < length; ++done_) upper_[done_] = UpperPathUnit(path_[done_]);
  }

  std::u16string_view path_;
  std::array<char16_t, kPathCapacity - 1> upper_;
  size_t done_ = 0;
};

// The key of a name: its last four units before the closing one, where names that share their
// beginnings ("%CSIDL_") differ, each as unit gives it.
template <class Unit>
uint64_t NameKey(std::u16string_view name, Unit unit) {
  uint64_t key = 0;
  for (size_t back = 2; back <= 5 && back < name.size(); ++back) {
    key = key << 16 | unit(name[name.size() - back]);
  }
  return key;
}

// Puts head followed by the path's own text from `from` on into the path, cut to fit.
void Rewrite(std::u16string& path, std::u16string_view head, size_t from, size_t capacity) {
  if (head.size() <= from) {
    // Most folders are shorter than their placeholders: the folder is written over the
    // placeholder and the gap closed, which costs less than the general replacement.
    std::copy(head.begin(), head.end(), path.begin());
    path.erase(head.size(), from - head.size());
  } else {
    path.replace(0, from, head);
  }
  const size_t limit = std::min(capacity, kPathCapacity);
  path.resize(std::min(path.size(), limit > 0 ? limit - 1 : 0));
}

}  // namespace

PlaceholderTable PlaceholderTable::FromDevice() {
  std::vector<Placeholder> rows;
  for (const WellKnownFolder& known : kWellKnownFolders) {
    std::u16string folder;
    if (platform::system::GetSpecialFolder(known.csidl, folder) && !folder.empty() &&
        folder.front() != u'\0') {
      rows.push_back({std::u16string(known.placeholder), std::move(folder)});
    }
  }
  return PlaceholderTable(std::move(rows));
}

uint32_t PathPrefixMatch(std::u16string_view path, std::u16string_view prefix) {
  if (prefix.empty() || path.size() < prefix.size()) return 0;
  // A folder is only a prefix of what lies inside it: \Windows is no prefix of \WindowsOld. This
  // test is the cheaper one and rules out most rows of a table before any letters are compared.
  if (path.size() > prefix.size() && path[prefix.size()] != u'\\') return 0;
  if (!EqualNoCase(path.substr(0, prefix.size()), prefix)) return 0;
  return static_cast<uint32_t>(prefix.size());
}

PlaceholderTable::PlaceholderTable(std::vector<Placeholder> rows) : rows_(std::move(rows)) {
  upperRows_.reserve(rows_.size());
  for (const Placeholder& row : rows_) {
    upperRows_.push_back({platform::text::Upper(row.name), platform::text::Upper(row.folder)});
  }
  std::vector<size_t> nameLengths;
  std::vector<size_t> folderLengths;
  for (const Placeholder& row : upperRows_) {
    nameLengths.push_back(row.name.size());
    folderLengths.push_back(row.folder.size());
  }
  nameLengths_ = RowsByLength(nameLengths);
  for (const Placeholder& row : upperRows_) {
    nameKeys_.push_back(NameKey(row.name, [](char16_t unit) { return unit; }));
  }
  folderLengths_ = RowsByLength(folderLengths);
  for (const Placeholder& row : upperRows_) {
    const char16_t lead = row.name.empty() ? u'\0' : row.name.front();
    if (&row == &upperRows_.front()) nameLead_ = lead;
    if (lead != nameLead_) nameLead_ = u'\0';
  }
}

RowsByLength::RowsByLength(const std::vector<size_t>& lengths) {
  const size_t longest = lengths.empty() ? 0 : *std::max_element(lengths.begin(), lengths.end());
  start_.assign(longest + 2, 0);
  for (const size_t length : lengths) ++start_[length + 1];
  for (size_t n = 1; n <= longest; ++n) {
    if (start_[n + 1] > 0) lengths_.push_back(n);
  }
  for (size_t n = 1; n < start_.size(); ++n) start_[n] += start_[n - 1];
  rows_.resize(lengths.size());
  std::vector<uint32_t> next(start_.begin(), start_.end() - 1);
  for (uint32_t row = 0; row < lengths.size(); ++row) rows_[next[lengths[row]]++] = row;
}

std::span<const uint32_t> RowsByLength::Rows(size_t length) const {
  if (length > Longest()) return {};
  return std::span<const uint32_t>(rows_).subspan(start_[length],
                                                  start_[length + 1] - start_[length]);
}

namespace {

std::u16string_view Cut(std::u16string_view path) {
  return path.substr(0, std::min(path.size(), kPathCapacity - 1));
}

// A name or a folder matches only up to a separator or the end of the path.
bool EndsAtSeparator(std::u16string_view cut, size_t length) {
  return length == cut.size() || cut[length] == u'\\' || cut[length] == u'/';
}

// The first row in table order whose name the path starts with; the table's size when none. Of
// the lengths that names have, only those where the path ends or has a separator are tried, and
// at each only the rows whose key is the path's have their names compared.
size_t FirstNameMatch(const PlaceholderTable& table, std::u16string_view path) {
  const std::u16string_view cut = Cut(path);
  const std::vector<Placeholder>& upperRows = table.UpperRows();
  const auto sameUnit = [](char16_t unit, char16_t upper) { return UpperPathUnit(unit) == upper; };
  size_t first = upperRows.size();
  for (const size_t length : table.NameLengths().Lengths()) {
    if (length > cut.size()) break;
    if (!EndsAtSeparator(cut, length)) continue;
    const std::u16string_view name = cut.substr(0, length);
    const uint64_t key = NameKey(name, UpperPathUnit);
    for (const uint32_t row : table.NameLengths().Rows(length)) {
      if (row >= first) break;
      if (table.NameKeys()[row] != key) continue;
      const std::u16string_view upper = upperRows[row].name;
      // Files mostly hold the names as they are written, in capitals: one comparison of the
      // memory settles those.
      if (std::equal(name.begin(), name.end(), upper.begin()) ||
          std::equal(name.begin(), name.end(), upper.begin(), sameUnit)) {
        first = row;
        break;
      }
    }
  }
  return first;
}

}  // namespace

void ExpandPlaceholders(const PlaceholderTable& table, std::u16string& path, size_t capacity) {
  // Hardly any path starts like a placeholder, and the first unit tells.
  const char16_t lead = table.NameLead();
  if (lead != u'\0' && (path.empty() || UpperPathUnit(path.front()) != lead)) return;
  const size_t first = FirstNameMatch(table, path);
  if (first < table.Rows().size()) {
    Rewrite(path, table.Rows()[first].folder, table.UpperRows()[first].name.size(), capacity);
  }
}

PlaceholderCollapse FindCollapse(const PlaceholderTable& table, std::u16string_view path,
                                 size_t capacity) {
  // Lengths are tried longest first, and at each the rows in table order: the first that matches
  // is the longest, and of equal ones the earliest.
  const std::u16string_view cut = Cut(path);
  MatchedPath matched(path);
  const Placeholder* best = nullptr;
  uint32_t bestLength = 0;
  const std::span<const size_t> lengths = table.FolderLengths().Lengths();
  for (auto length = lengths.rbegin(); length != lengths.rend() && !best; ++length) {
    if (*length > cut.size() || !EndsAtSeparator(cut, *length)) continue;
    for (const uint32_t row : table.FolderLengths().Rows(*length)) {
      if (matched.StartsWith(table.UpperRows()[row].folder)) {
        best = &table.Rows()[row];
        bestLength = static_cast<uint32_t>(*length);
        break;
      }
    }
  }
  if (!best) return {};
  // A placeholder longer than its folder must not push a target that fits out of its buffer: the
  // cut target would point nowhere after the next load, so such a path is kept as it stands.
  const size_t limit = std::min(capacity, kPathCapacity);
  if (limit == 0 || best->name.size() + (path.size() - bestLength) > limit - 1) return {};
  return {best, bestLength};
}

void CollapsePlaceholders(const PlaceholderTable& table, std::u16string& path, size_t capacity) {
  const PlaceholderCollapse collapse = FindCollapse(table, path, capacity);
  if (collapse.row) Rewrite(path, collapse.row->name, collapse.folderLength, capacity);
}

}  // namespace ts
