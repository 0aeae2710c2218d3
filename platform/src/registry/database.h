// registry.db: the device's SQLite store for the registry and the file attributes that the host
// file system cannot keep. One connection per process, opened with the device.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::database {

// Writes a new, empty store with its tables and the three registry roots.
bool Create(const std::filesystem::path& file, std::string* error);
// Opens an existing store as this process's connection, replacing the one that was open. A file
// that is empty, or that SQLite's quick check finds damaged, is refused as Damaged: it is never
// taken for a new store.
enum class OpenResult { Opened, Damaged, Failed };
OpenResult Open(const std::filesystem::path& file, std::string* error);
void Close();
// Writes a consistent copy of the open store to a new file, through SQLite. Reading the store's
// files by hand would close descriptors on which SQLite holds its locks, and closing any of them
// drops them all for the whole process: another process could then take the store for unused.
bool CopyTo(const std::filesystem::path& file, std::string* error);

// The registry root keys have these fixed row ids.
constexpr int64_t kClassesRootId = 1;
constexpr int64_t kCurrentUserId = 2;
constexpr int64_t kLocalMachineId = 3;

// One prepared statement on this process's connection. A statement made while no store is open,
// or that does not prepare, is invalid and every Step fails.
class Statement {
 public:
  explicit Statement(const char* sql);
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  Statement& Bind(int index, int64_t value);
  Statement& Bind(int index, std::string_view text);
  Statement& BindBlob(int index, std::span<const uint8_t> bytes);

  // SQLITE_ROW while rows come, SQLITE_DONE at the end, anything else is a failure.
  int Step();
  // Runs a statement that returns no rows: true on success.
  bool Run() { return Step() == SQLITE_DONE; }

  int64_t Int(int column) const;
  std::string Text(int column) const;
  std::vector<uint8_t> Blob(int column) const;

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// Rows changed by the last statement that ran.
int Changes();

// A write transaction that takes the write lock at once, so that it waits its turn behind
// other processes' writers (the busy timeout) instead of failing halfway. Rolled back unless
// committed.
class Transaction {
 public:
  Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();

  explicit operator bool() const { return active_; }
  bool Commit();

 private:
  bool active_ = false;
};

}  // namespace platform::database
