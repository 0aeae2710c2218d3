// A small file system of its own (a tmpfs mounted on a temporary folder, which needs root, as the
// tests and CI run), so that a test can fill the host's disk without touching the real one: its
// size shrinks to what it holds, whatever the size of the builds' modules.
#pragma once

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_folder.h"

namespace tstest {

class SmallDisk {
 public:
  explicit SmallDisk(int sizeKB) {
    const std::optional<std::filesystem::path> folder = MakeTempFolder("ts-small-disk");
    if (!folder) return;
    path_ = *folder;
    const std::string options = "size=" + std::to_string(sizeKB) + "k";
    mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // False where this machine cannot mount one (not root, no tmpfs): the test skips.
  bool mounted() const { return mounted_; }
  const std::filesystem::path& path() const { return path_; }

  // Makes the disk's size what it holds now and leftKB more, so that it is as full as that.
  bool LeaveFree(long leftKB) const {
    struct statvfs figures {};
    if (::statvfs(path_.c_str(), &figures) != 0) return false;
    const long usedKB =
        static_cast<long>((figures.f_blocks - figures.f_bfree) * figures.f_frsize / 1024);
    const std::string options = "size=" + std::to_string(usedKB + leftKB) + "k";
    return ::mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT, options.c_str()) == 0;
  }

 private:
  std::filesystem::path path_;
  bool mounted_ = false;
};

}  // namespace tstest
