// Folder searches: one pass over the host folder when the search starts, so that the entries
// come in the device's name order and later changes to the folder do not disturb the walk.
#include <algorithm>
#include <system_error>
#include <vector>

#include "files/file_attributes.h"
#include "files/host_files.h"
#include "paths/device_paths.h"
#include "platform/files.h"
#include "platform/host/device.h"
#include "platform/host/files.h"
#include "platform/text.h"
#include "text/letter_case.h"

namespace platform::files {

struct Finder::State {
  std::vector<FindData> entries;
  size_t next = 0;
};

namespace {

// Upper-cased names first, the names as spelt to settle ties between spellings.
void SortByName(std::vector<FindData>& entries) {
  std::vector<std::pair<std::u16string, FindData>> keyed;
  keyed.reserve(entries.size());
  for (FindData& entry : entries) keyed.emplace_back(text::Upper(entry.name), std::move(entry));
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second.name < b.second.name;
  });
  for (size_t i = 0; i < keyed.size(); ++i) entries[i] = std::move(keyed[i].second);
}

// Entries a path could not open are not listed: a link that leads off the device, and the
// temporary file of a replacement that is under way or was cut short.
bool IsListable(const std::filesystem::directory_entry& entry) {
  if (host::IsReplaceLeftover(entry.path().filename().string())) return false;
  std::error_code ec;
  if (!entry.is_symlink(ec)) return true;
  const auto root = device::HostPath(u"\\");
  return root && paths::StaysUnder(*root, entry.path());
}

// pathRoom: how long a name in the folder may be for its device path to fit in a path buffer.
std::vector<FindData> Matching(const std::filesystem::path& folder, std::u16string_view folderKey,
                               std::u16string_view namePattern, size_t pathRoom) {
  const auto stored = attributes::StoredInFolder(folderKey);
  std::vector<FindData> found;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!IsListable(*it)) continue;
    // A name the device cannot hold would be listed as something no path opens, or as a path to
    // another file.
    std::optional<std::u16string> name = paths::DeviceNameOf(it->path().filename());
    if (!name || name->size() > pathRoom) continue;
    FindData data;
    data.name = std::move(*name);
    if (!MatchesPattern(data.name, namePattern)) continue;
    std::error_code entryError;
    const bool isFolder = it->is_directory(entryError);
    data.attributes = isFolder ? kAttrDirectory : kAttrArchive;
    if (auto row = stored.find(text::FoldCase(data.name)); row != stored.end()) {
      data.attributes |= row->second;
    }
    data.size = isFolder ? 0 : it->file_size(entryError);
    if (entryError) data.size = 0;
    found.push_back(std::move(data));
  }
  SortByName(found);
  return found;
}

}  // namespace

Finder::Finder(std::unique_ptr<State> state) : state_(std::move(state)) {}
Finder::Finder(Finder&&) noexcept = default;
Finder& Finder::operator=(Finder&&) noexcept = default;
Finder::~Finder() = default;

std::optional<Finder> Finder::First(std::u16string_view pattern, FindData& first) {
  const size_t cut = pattern.rfind(u'\\');
  if (cut == std::u16string_view::npos) return std::nullopt;
  const std::u16string_view namePattern = pattern.substr(cut + 1);
  const auto folder = paths::Resolve(cut == 0 ? u"\\" : pattern.substr(0, cut));
  if (!folder || namePattern.empty()) return std::nullopt;
  auto state = std::make_unique<State>();
  // The folder's device path, a "\" and the name are at most a path of 259 characters.
  const size_t pathRoom = cut + 2 < kMaxPath ? kMaxPath - 2 - cut : 0;
  state->entries = Matching(folder->host, folder->key, namePattern, pathRoom);
  Finder finder(std::move(state));
  if (!finder.Next(first)) return std::nullopt;
  return finder;
}

bool Finder::Next(FindData& next) {
  if (!state_ || state_->next >= state_->entries.size()) return false;
  next = state_->entries[state_->next++];
  return true;
}

}  // namespace platform::files
