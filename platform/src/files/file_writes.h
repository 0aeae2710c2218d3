// The system calls of the device's file writes, in one place: a test can stand between them and
// the disk, to fail any of them or to cut the power in the middle of a save.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace platform::host {

struct FileWrites {
  int (*makeTemporary)(char* pathTemplate);  // creates and opens a file named after the template
  ssize_t (*write)(int fd, const void* data, size_t size);
  int (*sync)(int fd);  // the file's data reach the disk
  int (*rename)(const char* from, const char* to);
  int (*syncFolder)(const char* folder);  // the folder's entries reach the disk
};

// The calls in use. A test may replace them, and puts the system's back when it is done.
FileWrites& Writes();
FileWrites SystemWrites();

}  // namespace platform::host
