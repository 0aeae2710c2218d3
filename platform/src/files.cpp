// The device's file operations on the host folders under fs/.
#include "platform/files.h"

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
  return file && host::ReadWholeFile(file->host, bytes);
}

bool ReplaceFile(std::u16string_view path, std::string_view bytes) {
  const auto file = paths::Resolve(path);
  return file && !file->names.empty() && host::ReplaceWholeFile(file->host, bytes);
}

}  // namespace platform::files
