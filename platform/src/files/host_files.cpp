#include "files/host_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "files/file_writes.h"

namespace platform::host {

namespace {

// Closes the descriptor it holds.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Close(); }
  int get() const { return fd_; }
  bool Close() {
    const bool ok = fd_ < 0 || ::close(fd_) == 0;
    fd_ = -1;
    return ok;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = Writes().write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

int SyncFolder(const char* folder) {
  Descriptor fd(::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return fd.get() >= 0 ? ::fsync(fd.get()) : -1;
}

int MakeTemporary(char* pathTemplate) { return ::mkostemp(pathTemplate, O_CLOEXEC); }

// Writes, flushes and renames the temporary file; the caller removes it when this fails.
bool WriteAndRename(int fd, const std::string& temp, const std::filesystem::path& target,
                    std::string_view bytes) {
  Descriptor file(fd);
  // The lock goes with the descriptor, closed only once the file has its new name.
  return ::flock(fd, LOCK_EX) == 0 && ::fchmod(fd, 0644) == 0 && WriteAll(fd, bytes) &&
         Writes().sync(fd) == 0 && Writes().rename(temp.c_str(), target.c_str()) == 0 &&
         file.Close();
}

}  // namespace

FileWrites SystemWrites() { return {MakeTemporary, ::write, ::fsync, ::rename, SyncFolder}; }

FileWrites& Writes() {
  static FileWrites writes = SystemWrites();
  return writes;
}

bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return false;
  bytes = std::move(content);
  return true;
}

Replacement ReplaceWholeFile(const std::filesystem::path& target, std::string_view bytes,
                             const std::filesystem::path& temporaryFolder) {
  const std::filesystem::path folder = target.parent_path();
  // A dot name keeps the half-written file out of the way of ordinary listings.
  std::string temp = ((temporaryFolder.empty() ? folder : temporaryFolder) /
                      (std::string(kReplacePrefix) + "XXXXXX"))
                         .string();
  const int fd = Writes().makeTemporary(temp.data());
  if (fd < 0) return Replacement::kFailed;
  if (!WriteAndRename(fd, temp, target, bytes)) {
    const int error = errno;  // the reason stays for the caller
    ::unlink(temp.c_str());
    errno = error;
    return Replacement::kFailed;
  }
  // The new content is in place once the rename is done, but only flushing the folder makes the
  // rename survive a power cut: a save is done when both are.
  return Writes().syncFolder(folder.c_str()) == 0 ? Replacement::kDone : Replacement::kNotConfirmed;
}

bool IsReplaceLeftover(std::string_view fileName) { return fileName.starts_with(kReplacePrefix); }

void RemoveReplaceLeftovers(const std::filesystem::path& folder) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code entryError;
    if (!IsReplaceLeftover(it->path().filename().string()) || !it->is_regular_file(entryError) ||
        it->is_symlink(entryError)) {
      continue;
    }
    Descriptor file(::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (file.get() >= 0 && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0) {
      ::unlink(it->path().c_str());
    }
  }
}

}  // namespace platform::host
