// Power cuts and I/O errors in the middle of a save, as a disk shows them: the device's file writes
// go through a stand-in that remembers what has reached the disk (synced file data, flushed folder
// entries) and, when the power goes, takes back everything else. Every call of a save is cut or
// failed in turn: afterwards the old file or the new one is there whole, never neither, and a
// save that reported success survives the cut.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "files/file_writes.h"
#include "platform/files.h"
#include "platform/host/device.h"
#include "support/temp_device.h"

namespace {

namespace fs = std::filesystem;
using platform::host::FileWrites;

std::string Content(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// What the disk holds of the files and folder entries the save touched.
class Disk {
 public:
  enum class Fault { None, PowerCut, Eio, Enospc };

  // Call number `at` of the save (0 first) meets the fault; a power cut also stops every later one.
  void Arm(Fault fault, int at) {
    fault_ = fault;
    at_ = at;
    calls_ = 0;
    temporaryFolders_.clear();
    files_.clear();
    renames_.clear();
  }
  int Calls() const { return calls_; }
  // The folders that the save's temporary files were made in.
  const std::vector<fs::path>& TemporaryFolders() const { return temporaryFolders_; }

  // What the disk shows after the power came back: renames the folder was not flushed for are
  // undone, and file data that were not synced are gone.
  void Restart() {
    for (auto it = renames_.rbegin(); it != renames_.rend(); ++it) {
      fs::rename(it->to, it->from);
      if (it->hadTarget) Put(it->to, it->targetContent);
    }
    for (const auto& [fd, file] : files_) {
      if (file.dirty && fs::exists(file.path)) Put(file.path, file.synced);
    }
    renames_.clear();
  }

  static Disk& Current() {
    static Disk disk;
    return disk;
  }

  static FileWrites Writes() {
    return {[](char* path) { return Current().MakeTemporary(path); },
            [](int fd, const void* data, size_t size) { return Current().Write(fd, data, size); },
            [](int fd) { return Current().Sync(fd); },
            [](const char* from, const char* to) { return Current().Rename(from, to); },
            [](const char* folder) { return Current().SyncFolder(folder); }};
  }

 private:
  struct File {
    fs::path path;
    std::string synced;
    bool dirty = false;
  };
  struct PendingRename {
    fs::path from, to;
    bool hadTarget;
    std::string targetContent;
  };

  // Whether the call may go to the disk; errno is set when not.
  bool Allowed() {
    const int call = calls_++;
    if (fault_ == Fault::None || call < at_ || (call > at_ && fault_ != Fault::PowerCut)) {
      return true;
    }
    errno = fault_ == Fault::Enospc ? ENOSPC : EIO;
    return false;
  }

  int MakeTemporary(char* path) {
    temporaryFolders_.push_back(fs::path(path).parent_path());
    if (!Allowed()) return -1;
    const int fd = platform::host::SystemWrites().makeTemporary(path);
    if (fd >= 0) files_[fd] = {path, "", false};
    return fd;
  }
  ssize_t Write(int fd, const void* data, size_t size) {
    if (!Allowed()) return -1;
    // A few bytes at a time, so that a save is several writes and each can be cut.
    const ssize_t n = ::write(fd, data, std::min<size_t>(size, 16));
    if (n > 0) files_[fd].dirty = true;
    return n;
  }
  int Sync(int fd) {
    if (!Allowed()) return -1;
    File& file = files_[fd];
    file.synced = Content(file.path);
    file.dirty = false;
    return ::fsync(fd);
  }
  int Rename(const char* from, const char* to) {
    if (!Allowed()) return -1;
    const bool hadTarget = fs::exists(to);
    PendingRename entry{from, to, hadTarget, hadTarget ? Content(to) : ""};
    if (::rename(from, to) != 0) return -1;
    renames_.push_back(std::move(entry));
    for (auto& [fd, file] : files_) {
      if (file.path == from) file.path = to;
    }
    return 0;
  }
  int SyncFolder(const char* folder) {
    if (!Allowed()) return -1;
    std::erase_if(renames_, [&](const PendingRename& r) { return r.to.parent_path() == folder; });
    return platform::host::SystemWrites().syncFolder(folder);
  }

  Fault fault_ = Fault::None;
  int at_ = 0;
  int calls_ = 0;
  std::map<int, File> files_;
  std::vector<PendingRename> renames_;
  std::vector<fs::path> temporaryFolders_;
};

class PowerCut : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::files::ReplaceFile(kPath, kOld));
    host_ = device_.Host(kPath);
    platform::host::Writes() = Disk::Writes();
  }
  void TearDown() override { platform::host::Writes() = platform::host::SystemWrites(); }

  // The save's calls, counted on a save that meets no fault.
  int CallsOfASave() {
    Disk::Current().Arm(Disk::Fault::None, 0);
    EXPECT_TRUE(platform::files::ReplaceFile(kPath, kNew));
    // Where the start looks for what a cut left behind.
    EXPECT_EQ(Disk::Current().TemporaryFolders(), std::vector<fs::path>{device_.folder()});
    return Disk::Current().Calls();
  }

  void StartAgain() {
    platform::device::Close();
    std::string error;
    ASSERT_TRUE(platform::device::Open(device_.folder(), &error)) << error;
  }

  // Anything besides the file in its folder, and temporary files beside device.json.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(host_.parent_path())) {
      if (entry.path() != host_) names.push_back(entry.path().filename().string());
    }
    for (const auto& entry : fs::directory_iterator(device_.folder())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(".ts-replace-")) names.push_back(name);
    }
    return names;
  }

  static constexpr std::u16string_view kPath = u"\\Application Data\\Home\\data.xml";
  const std::string kOld = "<tabset><tab caption='old'/></tabset>";
  const std::string kNew =
      "<tabset><tab caption='new'/><tab caption='and longer than before'/>"
      "</tabset>";
  tstest::TempDevice device_;
  fs::path host_;
};

TEST_F(PowerCut, EveryCallOfASaveCutLeavesTheOldFileOrTheNewOneWhole) {
  const int calls = CallsOfASave();
  ASSERT_GE(calls, 6);  // a temporary file, several writes, a sync, a rename, the folder's flush
  for (int at = 0; at < calls; ++at) {
    SCOPED_TRACE("cut at call " + std::to_string(at));
    Put(host_, kOld);
    Disk::Current().Arm(Disk::Fault::PowerCut, at);
    const bool saved = platform::files::ReplaceFile(kPath, kNew);
    Disk::Current().Restart();
    const std::string content = Content(host_);
    EXPECT_TRUE(content == kOld || content == kNew) << content;
    EXPECT_FALSE(saved) << "the cut came before the save was done";
    // The next start clears what the cut left behind.
    StartAgain();
    EXPECT_TRUE(Leftovers().empty());
  }
}

// Each is named by what failed: the storage (an I/O error, or full) before the new file took the
// old one's name, which leaves the old file; only the folder's flush, the last call, after it.
TEST_F(PowerCut, EveryFailingCallOfASaveIsReportedAndLeavesNoTemporaryFile) {
  namespace files = platform::files;
  const int calls = CallsOfASave();
  for (Disk::Fault fault : {Disk::Fault::Eio, Disk::Fault::Enospc}) {
    for (int at = 0; at < calls; ++at) {
      SCOPED_TRACE("fault " + std::to_string(static_cast<int>(fault)) + " at call " +
                   std::to_string(at));
      Put(host_, kOld);
      Disk::Current().Arm(fault, at);
      EXPECT_FALSE(files::ReplaceFile(kPath, kNew));
      const bool renamed = at == calls - 1;
      const uint32_t storageError =
          fault == Disk::Fault::Eio ? files::kErrorIoDevice : files::kErrorDiskFull;
      EXPECT_EQ(files::LastError(), renamed ? files::kErrorNotConfirmed : storageError);
      EXPECT_EQ(Content(host_), renamed ? kNew : kOld);
      EXPECT_TRUE(Leftovers().empty());
      // Whether or not the power goes later, one of the two is there whole.
      Disk::Current().Restart();
      const std::string content = Content(host_);
      EXPECT_TRUE(content == kOld || content == kNew) << content;
      StartAgain();
    }
  }
}

}  // namespace
