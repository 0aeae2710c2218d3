#include "device/device_owner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

namespace platform::device::owner {

namespace {

struct Held {
  int fd = -1;
  int holds = 0;
};

struct Holds {
  std::mutex guard;
  pid_t process = ::getpid();
  std::map<std::filesystem::path, Held> byFolder;
};

// This process's holds, under their guard. A child made by fork shares its parent's locks through
// the descriptors it inherited, but owns nothing itself: it drops its copies and starts afresh.
struct LockedHolds {
  std::unique_lock<std::mutex> lock;
  std::map<std::filesystem::path, Held>& byFolder;
};

LockedHolds AllHolds() {
  static Holds holds;
  std::unique_lock<std::mutex> lock(holds.guard);
  if (holds.process != ::getpid()) {
    for (const auto& [folder, held] : holds.byFolder) ::close(held.fd);
    holds.byFolder.clear();
    holds.process = ::getpid();
  }
  return {std::move(lock), holds.byFolder};
}

bool Fail(std::string* error, std::string what) {
  if (error) *error = std::move(what);
  return false;
}

// The process id the owner wrote into the lock file; "another process" when it writes none. An
// owner writes it just after it took the lock (over the id of one that was killed), so a moment's
// wait finds it.
std::string OwnerOf(int fd) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    const long pid = n > 0 ? std::strtol(text, nullptr, 10) : 0;
    if (pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) {
      return "process " + std::to_string(pid);
    }
    ::usleep(4000);
  }
  return "another process";
}

bool SameFile(int fd, const std::filesystem::path& file) {
  struct stat opened {
  }, named{};
  return ::fstat(fd, &opened) == 0 && ::stat(file.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

void WriteOwner(int fd) {
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Only the refusal of others reads it; a disk too full for these bytes still leaves the lock.
  if (::ftruncate(fd, 0) != 0) return;
  [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
}

// The locked descriptor of the folder's lock file, or -1 with the reason.
int Lock(const std::filesystem::path& folder, std::string* error) {
  const std::filesystem::path file = folder / kLockFileName;
  // A reset puts a new folder, with a lock file of its own, in this one's place: a lock taken on
  // the file that was there a moment ago guards nothing, so the name is checked after locking.
  for (int attempt = 0; attempt < 16; ++attempt) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
      Fail(error, "cannot open " + file.string() + ": " + std::strerror(errno));
      return -1;
    }
    int locked;
    do {
      locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      const int reason = errno;
      if (reason == EWOULDBLOCK) {
        Fail(error, folder.string() + " is in use by " + OwnerOf(fd) +
                        ": a device has one owner at a time; end that one first");
      } else {
        Fail(error, "cannot lock " + file.string() + ": " + std::strerror(reason));
      }
      ::close(fd);
      return -1;
    }
    if (SameFile(fd, file)) {
      WriteOwner(fd);
      return fd;
    }
    ::close(fd);
  }
  Fail(error, "cannot lock " + file.string() + ": it keeps being replaced");
  return -1;
}

}  // namespace

bool Hold(const std::filesystem::path& folder, std::string* error) {
  LockedHolds holds = AllHolds();
  if (const auto found = holds.byFolder.find(folder); found != holds.byFolder.end()) {
    ++found->second.holds;
    return true;
  }
  const int fd = Lock(folder, error);
  if (fd < 0) return false;
  holds.byFolder[folder] = {fd, 1};
  return true;
}

bool IsHeld(const std::filesystem::path& folder) {
  LockedHolds holds = AllHolds();
  return holds.byFolder.contains(folder);
}

void Release(const std::filesystem::path& folder) {
  LockedHolds holds = AllHolds();
  const auto found = holds.byFolder.find(folder);
  if (found == holds.byFolder.end() || --found->second.holds > 0) return;
  // The file stays: removing it would let a process that opened it a moment ago lock a name
  // that is no longer there while a new one is created. Only the id goes.
  [[maybe_unused]] const int cleared = ::ftruncate(found->second.fd, 0);
  ::close(found->second.fd);
  holds.byFolder.erase(found);
}

void SwapHolds(const std::filesystem::path& a, const std::filesystem::path& b) {
  LockedHolds holds = AllHolds();
  const auto first = holds.byFolder.find(a);
  const auto second = holds.byFolder.find(b);
  if (first != holds.byFolder.end() && second != holds.byFolder.end()) {
    std::swap(first->second.fd, second->second.fd);
  }
}

}  // namespace platform::device::owner
