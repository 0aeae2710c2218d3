// The device's file operations on the host folders under fs/.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "device_paths.h"
#include "file_attributes.h"
#include "host_files.h"

namespace platform::files {

namespace {

constexpr uint32_t kKeptBits = kAttrReadOnly | kAttrHidden | kAttrSystem;

std::filesystem::file_status StatusOf(const std::filesystem::path& host) {
  std::error_code ec;
  return std::filesystem::status(host, ec);
}

// Configuration files are read whole on every load: one open and reads sized by the file, never
// byte by byte. Anything but a regular file is refused, without waiting on a pipe's writer.
bool ReadRegularFile(const std::filesystem::path& host, std::string& bytes) {
  const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  // One byte more than the file holds, so that the read meeting its end needs no growth.
  std::string content(ok ? static_cast<size_t>(info.st_size) + 1 : 0, '\0');
  size_t used = 0;
  while (ok) {
    if (used == content.size()) content.resize(content.size() * 2);
    const ssize_t n = ::read(fd, content.data() + used, content.size() - used);
    if (n == 0) break;
    if (n < 0 && errno != EINTR) ok = false;
    if (n > 0) used += static_cast<size_t>(n);
  }
  ::close(fd);
  if (!ok) return false;
  content.resize(used);
  bytes = std::move(content);
  return true;
}

}  // namespace

uint32_t GetAttributes(std::u16string_view path) {
  const auto file = paths::Resolve(path);
  if (!file) return kInvalidAttributes;
  const auto status = StatusOf(file->host);
  if (!std::filesystem::exists(status)) return kInvalidAttributes;
  // Files carry the archive bit as they do when the device writes them.
  const uint32_t kind = std::filesystem::is_directory(status) ? kAttrDirectory : kAttrArchive;
  return kind | attributes::Stored(file->key);
}

bool SetAttributes(std::u16string_view path, uint32_t attributes) {
  const auto file = paths::Resolve(path);
  if (!file || !std::filesystem::exists(StatusOf(file->host))) return false;
  return attributes::Store(file->key, attributes & kKeptBits);
}

bool DeleteFile(std::u16string_view path) {
  const auto file = paths::Resolve(path);
  if (!file) return false;
  const auto status = StatusOf(file->host);
  std::error_code ec;
  if (!std::filesystem::exists(status) || std::filesystem::is_directory(status) ||
      !std::filesystem::remove(file->host, ec)) {
    return false;
  }
  attributes::Forget(file->key);
  return true;
}

bool CreateDirectory(std::u16string_view path) {
  const auto folder = paths::Resolve(path);
  if (!folder || folder->names.empty()) return false;
  std::error_code ec;
  return std::filesystem::is_directory(StatusOf(folder->host.parent_path())) &&
         std::filesystem::create_directory(folder->host, ec);
}

bool RemoveDirectory(std::u16string_view path) {
  const auto folder = paths::Resolve(path);
  if (!folder || folder->names.empty()) return false;
  std::error_code ec;
  if (!std::filesystem::is_directory(StatusOf(folder->host)) ||
      !std::filesystem::is_empty(folder->host, ec) || ec ||
      !std::filesystem::remove(folder->host, ec)) {
    return false;
  }
  attributes::Forget(folder->key);
  return true;
}

bool ReadFile(std::u16string_view path, std::string& bytes) {
  const auto file = paths::Resolve(path);
  return file && ReadRegularFile(file->host, bytes);
}

bool ReplaceFile(std::u16string_view path, std::string_view bytes) {
  const auto file = paths::Resolve(path);
  return file && !file->names.empty() && host::ReplaceWholeFile(file->host, bytes);
}

}  // namespace platform::files
