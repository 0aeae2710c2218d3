// Names the shell shows for files and folders.
#include "platform/device.h"
#include "platform/files.h"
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
  std::u16string_view shown = LastName(*stored);
  bool isFile = (attributes & files::kAttrDirectory) == 0;
  if (isFile && text::EqualNoCase(ExtensionOf(shown), kShortcutExtension) &&
      shown.size() > kShortcutExtension.size()) {
    shown.remove_suffix(kShortcutExtension.size());
  }
  if (shown.empty()) return false;  // the root folder has no name of its own
  name = shown;
  return true;
}

}  // namespace platform::shell
