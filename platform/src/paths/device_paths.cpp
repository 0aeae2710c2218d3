// Device paths are checked here before any of them reaches the host file system: a path that
// passes Split cannot name anything outside the folder it is mapped under.
#include "paths/device_paths.h"

#include <algorithm>
#include <system_error>

#include "platform/files.h"
#include "platform/host/device.h"
#include "platform/text.h"
#include "text/letter_case.h"

namespace platform::paths {

namespace {

// Besides "\" (the separator), these never occur in a device name. ":" also keeps drive forms
// ("C:") out, and "/" would be a separator on the host.
bool IsForbiddenInName(char16_t c) {
  return c < 0x20 || c == u'/' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' ||
         c == u'>' || c == u'|';
}

// A surrogate out of its pair has no UTF-8 form: the host would spell it as U+FFFD, the name of
// another file.
bool IsAcceptableName(std::u16string_view name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    if (IsForbiddenInName(c) || c == u'\\' || text::IsLowSurrogate(c)) return false;
    if (text::IsHighSurrogate(c) && (i + 1 == name.size() || !text::IsLowSurrogate(name[++i]))) {
      return false;
    }
  }
  return true;
}

bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The host spelling of name inside folder: the exact name when it exists, else the first entry
// equal to it without regard to case, else nothing.
std::optional<std::filesystem::path> FindOnHost(const std::filesystem::path& folder,
                                                std::u16string_view name) {
  std::filesystem::path exact = text::ToUtf8(name);
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(folder / exact, ec))) return exact;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::filesystem::path candidate = it->path().filename();
    const std::optional<std::u16string> deviceName = DeviceNameOf(candidate);
    if (deviceName && text::EqualNoCase(*deviceName, name)) return candidate;
  }
  return std::nullopt;
}

bool IsUnder(const std::filesystem::path& root, const std::filesystem::path& path) {
  const std::filesystem::path relative = path.lexically_relative(root);
  return !relative.empty() && *relative.begin() != "..";
}

// Where the link leads, its own links followed as far as they exist.
bool LinkStaysUnder(const std::filesystem::path& root, const std::filesystem::path& link) {
  std::error_code ec;
  const std::filesystem::path target = std::filesystem::read_symlink(link, ec);
  if (ec) return false;
  const std::filesystem::path reached =
      std::filesystem::weakly_canonical(link.parent_path() / target, ec);
  const std::filesystem::path realRoot = std::filesystem::canonical(root, ec);
  return !ec && IsUnder(realRoot, reached);
}

}  // namespace

std::optional<std::u16string> DeviceNameOf(const std::filesystem::path& hostName) {
  const std::string& bytes = hostName.native();
  std::u16string name = text::FromUtf8(bytes);
  // Bytes that are no UTF-8 decode to U+FFFD, which encodes to other bytes.
  if (!IsAcceptableName(name) || (!IsAscii(bytes) && text::ToUtf8(name) != bytes)) {
    return std::nullopt;
  }
  return name;
}

std::optional<std::vector<std::u16string>> Split(std::u16string_view devicePath) {
  if (devicePath.empty() || devicePath.size() >= files::kMaxPath || devicePath[0] != u'\\') {
    return std::nullopt;
  }
  // One trailing "\" is the usual way to write a folder ("\Windows\"); it names the same folder.
  std::u16string_view rest = devicePath.substr(1);
  if (rest.starts_with(u'\\')) return std::nullopt;
  if (!rest.empty() && rest.back() == u'\\') rest.remove_suffix(1);
  std::vector<std::u16string> names;
  while (!rest.empty()) {
    const size_t cut = rest.find(u'\\');
    const std::u16string_view name = rest.substr(0, cut);
    if (!IsAcceptableName(name)) return std::nullopt;
    names.emplace_back(name);
    rest = cut == std::u16string_view::npos ? std::u16string_view() : rest.substr(cut + 1);
    if (cut != std::u16string_view::npos && rest.empty()) return std::nullopt;
  }
  return names;
}

std::u16string Join(const std::vector<std::u16string>& names) {
  if (names.empty()) return u"\\";
  std::u16string path;
  for (const std::u16string& name : names) path += u'\\' + name;
  return path;
}

std::filesystem::path MapUnder(const std::filesystem::path& root,
                               const std::vector<std::u16string>& names) {
  // Names are nearly always spelt as on the host. When the whole path exists as given, so does
  // every name on the way, each spelt exactly: one look-up settles them all.
  std::filesystem::path exact = root;
  for (const std::u16string& name : names) exact /= text::ToUtf8(name);
  std::error_code ec;
  if (names.empty() || std::filesystem::exists(std::filesystem::symlink_status(exact, ec))) {
    return exact;
  }
  std::filesystem::path host = root;
  bool existing = true;
  for (const std::u16string& name : names) {
    std::optional<std::filesystem::path> found;
    if (existing) found = FindOnHost(host, name);
    existing = found.has_value();
    host /= found ? *found : std::filesystem::path(text::ToUtf8(name));
  }
  return host;
}

bool StaysUnder(const std::filesystem::path& root, const std::filesystem::path& host) {
  // One look at each name on the way; only a link needs more.
  std::filesystem::path current = root;
  for (const std::filesystem::path& name : host.lexically_relative(root)) {
    current /= name;
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(current, ec);
    if (!std::filesystem::exists(status)) return true;
    if (std::filesystem::is_symlink(status) && !LinkStaysUnder(root, current)) return false;
  }
  return true;
}

std::u16string FoldedKey(const std::vector<std::u16string>& names) {
  return text::FoldCase(Join(names));
}

}  // namespace platform::paths

namespace platform::paths {

std::optional<Resolved> Resolve(std::u16string_view devicePath) {
  auto names = Split(devicePath);
  auto host = device::HostPath(devicePath);
  if (!names || !host) return std::nullopt;
  std::u16string key = FoldedKey(*names);
  return Resolved{std::move(*names), std::move(key), std::move(*host)};
}

}  // namespace platform::paths
