// The device's file operations on the host folders under fs/.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "files/file_attributes.h"
#include "files/file_errors.h"
#include "files/host_files.h"
#include "paths/device_paths.h"
#include "platform/host/device.h"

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

uint64_t WholeKB(uint64_t bytes) { return (bytes + 1023) / 1024; }

// Whether the file's volume can take `bytes` in place of what the file holds now. Only a folder
// that exists is asked: writing into a missing one fails for want of the folder.
bool HasRoomFor(std::u16string_view path, const std::filesystem::path& host, size_t bytes) {
  uint64_t freeKB = 0;
  std::error_code ec;
  if (!std::filesystem::is_directory(host.parent_path(), ec) || !GetFreeSpaceKB(path, freeKB)) {
    return true;
  }
  const uint64_t oldSize =
      std::filesystem::is_regular_file(host, ec) ? std::filesystem::file_size(host, ec) : 0;
  const uint64_t oldKB = ec ? 0 : WholeKB(oldSize);
  const uint64_t newKB = WholeKB(bytes);
  return newKB <= oldKB || newKB - oldKB <= freeKB;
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
  if (!file) return Fail(kErrorPathNotFound);
  const auto status = StatusOf(file->host);
  if (!std::filesystem::exists(status)) return Fail(kErrorFileNotFound);
  if (std::filesystem::is_directory(status)) return Fail(kErrorAccessDenied);
  if (const auto refused = RefuseReadOnly(*file)) return Fail(*refused);
  std::error_code ec;
  if (!std::filesystem::remove(file->host, ec)) return Fail(ErrorOfErrno(ec.value()));
  attributes::Forget(file->key);
  return Succeed();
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
  if (!file || file->names.empty()) return Fail(kErrorPathNotFound);
  if (const auto refused = RefuseReadOnly(*file)) return Fail(*refused);
  if (!HasRoomFor(path, file->host, bytes.size())) return Fail(kErrorDiskFull);
  // Beside device.json rather than beside the file, so that the device's start looks for what a
  // crash left in that one folder instead of walking the whole device.
  switch (host::ReplaceWholeFile(file->host, bytes, device::Folder())) {
    case host::Replacement::kDone:
      return Succeed();
    case host::Replacement::kNotConfirmed:
      return Fail(kErrorNotConfirmed);
    case host::Replacement::kFailed:
      break;
  }
  return Fail(ErrorOfErrno(errno));
}

}  // namespace platform::files
