#include "files/volume_usage.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform::files {

namespace {

// Every change of a folder's entries and of its files' sizes; the folder's own end or move.
constexpr uint32_t kWatched = IN_CREATE | IN_DELETE | IN_MODIFY | IN_MOVED_FROM | IN_MOVED_TO |
                              IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;

uint64_t WholeKB(uint64_t bytes) { return (bytes + 1023) / 1024; }

}  // namespace

VolumeUsage::~VolumeUsage() { Close(); }

uint64_t VolumeUsage::UsedKB(const std::filesystem::path& root, const std::string& skip) {
  if (IsCurrent(root, skip)) {
    TakeReports();
    if (current_) return used_;
  }
  Rebuild(root, skip);
  return used_;
}

// The reports of another folder, of another process or of a top folder that has been replaced
// (an ancestor moved away and another put in its place tells no watch) say nothing of this one.
bool VolumeUsage::IsCurrent(const std::filesystem::path& root, const std::string& skip) const {
  if (!current_ || owner_ != ::getpid() || root != root_ || skip != skip_) return false;
  struct stat info {};
  return ::stat(root.c_str(), &info) == 0 && info.st_dev == rootDevice_ &&
         info.st_ino == rootInode_;
}

void VolumeUsage::Rebuild(const std::filesystem::path& root, const std::string& skip) {
  Close();
  folders_.clear();
  files_.clear();
  used_ = 0;
  root_ = root;
  skip_ = skip;
  owner_ = ::getpid();
  struct stat info {};
  const bool found = ::stat(root.c_str(), &info) == 0;
  rootDevice_ = info.st_dev;
  rootInode_ = info.st_ino;
  inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // The watches go on before the folders are listed, so that no change falls between the two.
  const bool watched = TakeTree(root);
  current_ = found && watched;
}

bool VolumeUsage::TakeTree(const std::filesystem::path& folder) {
  bool watched = Watch(folder);
  std::error_code ec;
  std::filesystem::recursive_directory_iterator it(
      folder, std::filesystem::directory_options::skip_permission_denied, ec);
  for (const std::filesystem::recursive_directory_iterator end; !ec && it != end;
       it.increment(ec)) {
    if (folder == root_ && it.depth() == 0 && it->path().filename() == skip_) {
      it.disable_recursion_pending();
      continue;
    }
    std::error_code entryError;
    if (it->is_directory(entryError) && !it->is_symlink(entryError)) {
      watched = Watch(it->path()) && watched;
    } else if (it->is_regular_file(entryError)) {
      const uint64_t size = it->file_size(entryError);
      if (!entryError) SetFile(it->path().string(), WholeKB(size));
    }
  }
  return watched;
}

bool VolumeUsage::Watch(const std::filesystem::path& folder) {
  if (inotify_ < 0) return false;
  const int watch = ::inotify_add_watch(inotify_, folder.c_str(), kWatched);
  if (watch < 0) return false;
  folders_[watch] = folder.string();
  return true;
}

void VolumeUsage::TakeReports() {
  alignas(inotify_event) char buffer[16 * 1024];
  while (current_) {
    const ssize_t n = ::read(inotify_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0 || errno != EAGAIN) current_ = false;
      return;
    }
    for (size_t at = 0; current_ && at + sizeof(inotify_event) <= static_cast<size_t>(n);) {
      inotify_event report{};
      std::memcpy(&report, buffer + at, sizeof report);
      const char* name = buffer + at + sizeof report;
      TakeReport(report.wd, report.mask, report.len > 0 ? name : "");
      at += sizeof report + report.len;
    }
  }
}

void VolumeUsage::TakeReport(int watch, uint32_t mask, const char* name) {
  const auto folder = folders_.find(watch);
  if ((mask & IN_Q_OVERFLOW) || folder == folders_.end()) {
    current_ = false;
    return;
  }
  const bool isRoot = folder->second == root_.native();
  if (mask & IN_IGNORED) {
    if (isRoot) current_ = false;
    folders_.erase(folder);
    return;
  }
  // A folder that moved keeps its watch under a name it no longer has; its parent has the
  // volume walked again.
  if ((mask & IN_MOVE_SELF) || ((mask & IN_DELETE_SELF) && isRoot)) {
    current_ = false;
    return;
  }
  if (*name == '\0' || (isRoot && name == skip_)) return;
  const std::string path = folder->second + '/' + name;
  if (!(mask & IN_ISDIR)) {
    TakeFile(path);
  } else if (mask & (IN_MOVED_FROM | IN_MOVED_TO)) {
    current_ = false;
  } else if (mask & IN_CREATE) {
    // A folder made with files already in it (copied in whole) has them counted here.
    if (!TakeTree(path)) current_ = false;
  } else if (mask & IN_DELETE) {
    DropTree(path);
  }
}

void VolumeUsage::TakeFile(const std::string& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    SetFile(file, WholeKB(static_cast<uint64_t>(info.st_size)));
  } else {
    DropFile(file);
  }
}

void VolumeUsage::SetFile(const std::string& file, uint64_t kb) {
  const auto [it, added] = files_.try_emplace(file, kb);
  if (!added) {
    used_ -= it->second;
    it->second = kb;
  }
  used_ += kb;
}

void VolumeUsage::DropFile(const std::string& file) {
  const auto it = files_.find(file);
  if (it == files_.end()) return;
  used_ -= it->second;
  files_.erase(it);
}

void VolumeUsage::DropTree(const std::string& folder) {
  const std::string prefix = folder + '/';
  for (auto it = files_.lower_bound(prefix); it != files_.end() && it->first.starts_with(prefix);) {
    used_ -= it->second;
    it = files_.erase(it);
  }
}

void VolumeUsage::Close() {
  if (inotify_ >= 0) ::close(inotify_);
  inotify_ = -1;
  current_ = false;
}

}  // namespace platform::files
