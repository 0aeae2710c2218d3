// Named mutexes as lock files beside the device's fs/, where no device path reaches them.
//
// Every open handle holds a shared flock on its name's lock file, so the mutex exists exactly as
// long as some handle anywhere keeps its file open (the kernel drops the lock with the last
// descriptor, also when a program dies). A create tells "first" from "already exists" by trying
// an exclusive lock, which only succeeds while nobody else holds the name. Creates are taken one
// at a time under a guard lock, so that no two of them can both see the name free. Each handle
// opens the file itself, so two handles in one process are as independent as two processes.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "platform/host/device.h"
#include "platform/mutex.h"

namespace platform::mutex {

namespace {

std::filesystem::path MutexFolder() { return device::Folder() / "mutexes"; }

// Hex digits of the name's code units: a file name that no character of the name can change,
// unique for each name.
std::string LockFileName(std::u16string_view name) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string file;
  for (char16_t unit : name) {
    for (int shift = 12; shift >= 0; shift -= 4) file += kDigits[(unit >> shift) & 0xF];
  }
  return file + ".lock";
}

int OpenLockFile(const std::filesystem::path& file) {
  return ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

int LockRetryingSignals(int fd, int operation) {
  int result;
  do {
    result = ::flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

// Holds the lock that lets one create at a time look at the device's names.
class CreateGuard {
 public:
  explicit CreateGuard(const std::filesystem::path& folder) : fd_(OpenLockFile(folder / "guard")) {
    if (fd_ >= 0 && LockRetryingSignals(fd_, LOCK_EX) != 0) Close();
  }
  ~CreateGuard() { Close(); }
  CreateGuard(const CreateGuard&) = delete;
  CreateGuard& operator=(const CreateGuard&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  void Close() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  }
  int fd_;
};

}  // namespace

std::optional<NamedMutex> NamedMutex::Create(std::u16string_view name) {
  if (!device::IsOpen() || name.empty() || name.size() > kMaxNameLength) return std::nullopt;
  const std::filesystem::path folder = MutexFolder();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return std::nullopt;

  CreateGuard guard(folder);
  if (!guard.held()) return std::nullopt;
  const int fd = OpenLockFile(folder / LockFileName(name));
  if (fd < 0) return std::nullopt;
  const bool alone = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (!alone && errno != EWOULDBLOCK) {
    ::close(fd);
    return std::nullopt;
  }
  // Every holder keeps a shared lock; the guard keeps other creates from watching the change.
  if (LockRetryingSignals(fd, LOCK_SH) != 0) {
    ::close(fd);
    return std::nullopt;
  }
  return NamedMutex(fd, !alone);
}

NamedMutex::NamedMutex(int lockFile, bool alreadyExisted)
    : lockFile_(lockFile), alreadyExisted_(alreadyExisted) {}

NamedMutex::NamedMutex(NamedMutex&& other) noexcept
    : lockFile_(std::exchange(other.lockFile_, -1)), alreadyExisted_(other.alreadyExisted_) {}

NamedMutex& NamedMutex::operator=(NamedMutex&& other) noexcept {
  std::swap(lockFile_, other.lockFile_);
  std::swap(alreadyExisted_, other.alreadyExisted_);
  return *this;
}

NamedMutex::~NamedMutex() {
  if (lockFile_ >= 0) ::close(lockFile_);
}

}  // namespace platform::mutex
