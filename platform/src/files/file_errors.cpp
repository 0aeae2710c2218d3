/*
 * Keeps one error code per thread, set by Fail or Succeed as a file operation returns, and maps
 * host failures to such codes.
 */
#include "files/file_errors.h"

#include <cerrno>

#include "files/file_attributes.h"
#include "platform/files.h"

namespace platform::files {

namespace {

thread_local uint32_t lastError = 0;

}  // namespace

uint32_t LastError() { return lastError; }

bool Fail(uint32_t error) {
  lastError = error;
  return false;
}

bool Succeed() {
  lastError = 0;
  return true;
}

uint32_t ErrorOfErrno(int error) {
  switch (error) {
    // An exhausted quota counts as a full disk.
    case ENOSPC:
    case EDQUOT:
      return kErrorDiskFull;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
      return kErrorPathNotFound;
    case EIO:
      return kErrorIoDevice;
    default:  // EACCES, EPERM, EROFS, EISDIR and whatever else keeps the host from writing
      return kErrorAccessDenied;
  }
}

// Leaves LastError untouched; callers such as DeleteFile pass the returned code to Fail.
std::optional<uint32_t> RefuseReadOnly(const paths::Resolved& file) {
  if (attributes::Stored(file.key) & kAttrReadOnly) return kErrorAccessDenied;
  return std::nullopt;
}

}  // namespace platform::files
