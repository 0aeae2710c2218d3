// The KB that the files of one volume take, known without walking the volume on every question.
// The volume is walked once, with an inotify watch put on each folder before it is listed; from
// then on every change the kernel reports in those folders, made by the device's own writes,
// removals and renames or by the host behind the device's back, is taken in by looking at the one
// file it names. What the reports cannot follow cheaply (a folder moved in, out or about, a lost
// report, the volume's top folder replaced) has the volume walked again at the next question.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

namespace platform::files {

class VolumeUsage {
 public:
  VolumeUsage() = default;
  VolumeUsage(const VolumeUsage&) = delete;
  VolumeUsage& operator=(const VolumeUsage&) = delete;
  ~VolumeUsage();

  // The KB taken by the regular files below root (each rounded up to whole KB; links to files
  // count what they lead to, links to folders are not followed), leaving out the entry of root
  // named skip: another volume's folder inside this one. Without inotify every question walks.
  uint64_t UsedKB(const std::filesystem::path& root, const std::string& skip);

 private:
  bool IsCurrent(const std::filesystem::path& root, const std::string& skip) const;
  void Rebuild(const std::filesystem::path& root, const std::string& skip);
  // Watches folder and takes in every file below it; false when a watch could not be set.
  bool TakeTree(const std::filesystem::path& folder);
  bool Watch(const std::filesystem::path& folder);
  void TakeReports();
  void TakeReport(int watch, uint32_t mask, const char* name);
  // Sets the file's KB as the host shows it now: gone when it is no regular file any more.
  void TakeFile(const std::string& file);
  void SetFile(const std::string& file, uint64_t kb);
  void DropFile(const std::string& file);
  void DropTree(const std::string& folder);
  void Close();

  int inotify_ = -1;
  bool current_ = false;  // false: the next question walks the volume
  pid_t owner_ = 0;       // a forked child does not share its parent's reports
  std::filesystem::path root_;
  std::string skip_;
  dev_t rootDevice_ = 0;
  ino_t rootInode_ = 0;
  std::unordered_map<int, std::string> folders_;  // watch -> host folder
  std::map<std::string, uint64_t> files_;         // host file -> KB, ordered for whole folders
  uint64_t used_ = 0;
};

}  // namespace platform::files
