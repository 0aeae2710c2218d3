#include "model/placeholders.h"

#include <algorithm>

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
    {u"%CSIDL_APPDATA%", 26},   {u"%CSIDL_DESKTOP%", 0},        {u"%CSIDL_FAVORITES%", 6},
    {u"%CSIDL_FONTS%", 20},     {u"%CSIDL_MYMUSIC%", 13},       {u"%CSIDL_PERSONAL%", 5},
    {u"%CSIDL_PROGRAMS%", 2},   {u"%CSIDL_PROGRAM_FILES%", 38}, {u"%CSIDL_RECENT%", 8},
    {u"%CSIDL_SENDTO%", 9},     {u"%CSIDL_STARTMENU%", 11},     {u"%CSIDL_STARTUP%", 7},
    {u"%CSIDL_TEMPLATES%", 21}, {u"%CSIDL_WINDOWS%", 36},
};

// The device matches paths in a buffer of kPathCapacity characters with every "/" read as "\".
// Most paths hold no "/" and are matched where they are; only the others need the copy.
std::u16string_view MatchedForm(const std::u16string& path, std::u16string& copy) {
  const std::u16string_view head = std::u16string_view(path).substr(0, kPathCapacity - 1);
  if (head.find(u'/') == std::u16string_view::npos) return head;
  copy.assign(head);
  NormalizeSlashes(copy);
  return copy;
}

// Puts head followed by the path's own text from `from` on into the path, cut to fit.
void Rewrite(std::u16string& path, std::u16string_view head, size_t from, size_t capacity) {
  path.replace(0, from, head);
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

void ExpandPlaceholders(const PlaceholderTable& table, std::u16string& path, size_t capacity) {
  std::u16string copy;
  const std::u16string_view work = MatchedForm(path, copy);
  for (const Placeholder& row : table.Rows()) {
    if (const uint32_t length = PathPrefixMatch(work, row.name)) {
      Rewrite(path, row.folder, length, capacity);
      return;
    }
  }
}

void CollapsePlaceholders(const PlaceholderTable& table, std::u16string& path, size_t capacity) {
  std::u16string copy;
  const std::u16string_view work = MatchedForm(path, copy);
  const Placeholder* best = nullptr;
  uint32_t bestLength = 0;
  for (const Placeholder& row : table.Rows()) {
    const uint32_t length = PathPrefixMatch(work, row.folder);
    if (length > bestLength) {
      best = &row;
      bestLength = length;
    }
  }
  if (best) Rewrite(path, best->name, bestLength, capacity);
}

}  // namespace ts
