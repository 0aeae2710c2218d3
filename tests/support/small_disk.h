// A small file system of its own (a tmpfs mounted on a temporary folder, which needs root, as the
// tests and CI run), so that a test can fill the host's disk without touching the real one.
#pragma once

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tstest {

class SmallDisk {
 public:
  explicit SmallDisk(int sizeKB) {
    std::string folder = (std::filesystem::temp_directory_path() / "ts-small-disk-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return;
    path_ = folder;
    const std::string options = "size=" + std::to_string(sizeKB) + "k";
    mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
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

  long FreeKB() const {
    struct statvfs figures {};
    if (::statvfs(path_.c_str(), &figures) != 0) return 0;
    return static_cast<long>(figures.f_bavail * figures.f_frsize / 1024);
  }

  // Fills the disk with a file of its own until at most leftKB are free.
  void FillLeaving(long leftKB) {
    std::ofstream filler(path_ / "filler", std::ios::binary | std::ios::app);
    const std::vector<char> block(1024, 'x');
    for (long kb = FreeKB() - leftKB; kb > 0 && filler; --kb) {
      filler.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
  }
  void Empty() {
    std::error_code ec;
    std::filesystem::remove(path_ / "filler", ec);
  }

 private:
  std::filesystem::path path_;
  bool mounted_ = false;
};

}  // namespace tstest
