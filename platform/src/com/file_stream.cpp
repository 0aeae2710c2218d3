// A stream over a device file, read or written in place.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "com/stream_object.h"
#include "files/file_errors.h"
#include "paths/device_paths.h"
#include "platform/files.h"
#include "platform/streams.h"

namespace platform::streams {

namespace {

// Wraps one POSIX descriptor as a counted stream. CreateFileStream resolves the device path, opens
// the host file and passes the descriptor to the object, which owns it and closes it on
// destruction. Read, Write and Seek share the descriptor's own file position, so each continues
// where the last one stopped.
class FileStream final : public StreamObject {
 public:
  explicit FileStream(int fd) : fd_(fd) {}
  ~FileStream() override { ::close(fd_); }

  HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
    if (!buffer && size > 0) return E_POINTER;
    ULONG total = 0;
    HRESULT result = S_OK;
    // One read call may deliver less than asked, so the loop goes on until the buffer is full, the
    // file ends (n is 0) or an error comes.
    while (total < size) {
      const ssize_t n = ::read(fd_, static_cast<char*>(buffer) + total, size - total);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) result = STG_E_READFAULT;
      if (n <= 0) break;
      total += static_cast<ULONG>(n);
    }
    if (read) *read = total;
    if (FAILED(result)) return result;
    // With 10 bytes left and 16 asked for, total ends at 10 and the result is S_FALSE.
    return total < size ? S_FALSE : S_OK;
  }

  HRESULT Write(const void* buffer, ULONG size, ULONG* written) override {
    if (!buffer && size > 0) return E_POINTER;
    ULONG total = 0;
    while (total < size) {
      const ssize_t n = ::write(fd_, static_cast<const char*>(buffer) + total, size - total);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      total += static_cast<ULONG>(n);
    }
    // The count is stored on failure too, so the caller learns how much was written.
    if (written) *written = total;
    return total < size ? STG_E_WRITEFAULT : S_OK;
  }

  HRESULT Seek(int64_t move, uint32_t origin, uint64_t* newPosition) override {
    int whence = 0;
    switch (origin) {
      case STREAM_SEEK_SET:
        whence = SEEK_SET;
        break;
      case STREAM_SEEK_CUR:
        whence = SEEK_CUR;
        break;
      case STREAM_SEEK_END:
        whence = SEEK_END;
        break;
      default:
        return E_INVALIDARG;
    }
    const off_t position = ::lseek(fd_, move, whence);
    if (position < 0) return E_INVALIDARG;
    if (newPosition) *newPosition = static_cast<uint64_t>(position);
    return S_OK;
  }

 private:
  int fd_;
};

}  // namespace

ComPtr<IStream> CreateFileStream(std::u16string_view devicePath, FileMode mode) {
  const auto file = paths::Resolve(devicePath);
  std::error_code ec;
  const bool usable =
      file && !file->names.empty() && !std::filesystem::is_directory(file->host, ec);
  // A failed open for reading gives only a null pointer; no device error is set here.
  if (mode == FileMode::Read) {
    const int fd = usable ? ::open(file->host.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    return fd < 0 ? nullptr : MakeStream<FileStream>(fd);
  }
  // Writing goes the way of the device's other write operations, with their errors.
  if (!usable) {
    files::Fail(file ? files::kErrorAccessDenied : files::kErrorPathNotFound);
    return nullptr;
  }
  // Must come before the open, because O_TRUNC would already have emptied the file.
  if (const auto refused = files::RefuseReadOnly(*file)) {
    files::Fail(*refused);
    return nullptr;
  }
  const int fd = ::open(file->host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    files::Fail(files::ErrorOfErrno(errno));
    return nullptr;
  }
  files::Succeed();
  return MakeStream<FileStream>(fd);
}

}  // namespace platform::streams
