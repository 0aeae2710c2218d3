// Names the shell shows for files and folders.
#include "paths/device_paths.h"
#include "platform/files.h"
#include "platform/host/device.h"
#include "platform/shell.h"
#include "platform/text.h"

namespace platform::shell {

namespace {

constexpr std::u16string_view kShortcutExtension = u".lnk";

std::u16string_view LastName(std::u16string_view path) {
  while (!path.empty() && path.back() == u'\\') path.remove_suffix(1);
  size_t slash = path.rfind(u'\\');
  return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

// The device path with every name spelled as stored, whatever case the caller used.
std::optional<std::u16string> StoredSpelling(std::u16string_view path) {
  std::optional<std::filesystem::path> host = device::HostPath(path);
  if (!host) return std::nullopt;
  return device::DevicePath(*host);
}

// A name spelled as stored, as the shell shows it: a shortcut file without its extension.
bool TakeShownName(std::u16string_view stored, uint32_t attributes, std::u16string& name) {
  bool isFile = (attributes & files::kAttrDirectory) == 0;
  if (isFile && text::EqualNoCase(ExtensionOf(stored), kShortcutExtension) &&
      stored.size() > kShortcutExtension.size()) {
    stored.remove_suffix(kShortcutExtension.size());
  }
  if (stored.empty()) return false;  // the root folder has no name of its own
  name = stored;
  return true;
}

}  // namespace

std::u16string_view ExtensionOf(std::u16string_view path) {
  std::u16string_view name = LastName(path);
  size_t dot = name.rfind(u'.');
  return dot == std::u16string_view::npos ? std::u16string_view() : name.substr(dot);
}

bool GetDisplayName(std::u16string_view path, std::u16string& name) {
  uint32_t attributes = files::GetAttributes(path);
  if (attributes == files::kInvalidAttributes) return false;
  std::optional<std::u16string> stored = StoredSpelling(path);
  if (!stored) return false;
  return TakeShownName(LastName(*stored), attributes, name);
}

bool GetDisplayName(std::u16string_view path, const files::FindData& found, std::u16string& name) {
  // The path query names only paths that the device accepts, and a search also gives host names
  // that no device path can hold (with a colon or a backslash in them).
  const auto names = paths::Split(path);
  if (!names || names->empty() || names->back() != found.name) return false;
  return TakeShownName(found.name, found.attributes, name);
}

}  // namespace platform::shell
