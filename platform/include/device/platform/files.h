// The device's file system: attributes, find first/next, delete, free space and atomic replace.
// Paths are device paths; names match without regard to case.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::files {

constexpr uint32_t kAttrReadOnly = 0x1;
constexpr uint32_t kAttrHidden = 0x2;
constexpr uint32_t kAttrSystem = 0x4;
constexpr uint32_t kAttrDirectory = 0x10;
constexpr uint32_t kAttrArchive = 0x20;
constexpr uint32_t kAttrNormal = 0x80;
constexpr uint32_t kInvalidAttributes = 0xFFFFFFFF;

constexpr size_t kMaxPath = 260;  // buffers of 259 characters and the terminator

// Why a write operation (replace, delete, opening a file stream for writing) failed.
constexpr uint32_t kErrorFileNotFound = 2;
constexpr uint32_t kErrorPathNotFound = 3;  // a missing folder, or a path the device refuses
constexpr uint32_t kErrorAccessDenied = 5;  // a read-only file, a folder in the file's place
constexpr uint32_t kErrorDiskFull = 112;
constexpr uint32_t kErrorIoDevice = 1117;  // the storage failed to carry out a read or write
// A replace whose new content is in place, but whose folder the storage did not confirm flushed:
// readers see the new file, yet a power cut may still bring the old one back. No system error
// says that, so it is one of the application's own (bit 29).
constexpr uint32_t kErrorNotConfirmed = 0x20000001;
// The error of this thread's last write operation; 0 after one that succeeded.
uint32_t LastError();

// kInvalidAttributes when the path does not exist or is refused.
uint32_t GetAttributes(std::u16string_view path);
// Only the hidden, read-only and system bits are kept; the directory bit follows the file.
bool SetAttributes(std::u16string_view path, uint32_t attributes);

// A file whose read-only attribute is set is neither replaced, deleted nor opened for writing:
// only clearing the attribute (SetAttributes) makes it writable again.
bool DeleteFile(std::u16string_view path);
bool CreateDirectory(std::u16string_view path);
bool RemoveDirectory(std::u16string_view path);

bool ReadFile(std::u16string_view path, std::string& bytes);
// Writes through a temporary file in the same folder that is flushed and renamed over the old
// one, then flushes the folder: readers see the old or the new content, never a torn file. Content
// that needs more room than the volume has left (GetFreeSpaceKB) is refused with kErrorDiskFull.
// False with kErrorNotConfirmed when only the folder's flush failed: the file holds the content.
bool ReplaceFile(std::u16string_view path, std::string_view bytes);

struct FindData {
  uint32_t attributes = 0;
  uint64_t size = 0;
  std::u16string name;  // the file name alone
};

// A search over one folder with the device's wildcards (* and ?, without regard to case) in the
// last name of the pattern ("\Windows\*.lnk"). Entries come in name order; "." and ".." never.
class Finder {
 public:
  // nullopt when nothing matches or the folder does not exist.
  static std::optional<Finder> First(std::u16string_view pattern, FindData& first);
  bool Next(FindData& next);

  Finder(Finder&&) noexcept;
  Finder& operator=(Finder&&) noexcept;
  ~Finder();

 private:
  struct State;
  explicit Finder(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// Free space of the volume holding the path, in KB: the volume's size less what its files take
// (each file rounded up to whole KB). The storage card is a volume of its own; 0 while it is out.
bool GetFreeSpaceKB(std::u16string_view path, uint64_t& freeKB);

}  // namespace platform::files
