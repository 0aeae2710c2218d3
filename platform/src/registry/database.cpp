// The connection is owned by the process that opened it. A child made by fork inherits the
// pointer but must never use or close the parent's connection (SQLite forbids carrying one across
// fork), so every access checks the owner first and a child simply opens its own.
#include "registry/database.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform::database {

namespace {

// Long enough for the other processes of one device to finish any write they have begun.
constexpr int kBusyTimeoutMs = 5000;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS keys(
  id INTEGER PRIMARY KEY,
  parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  lname TEXT NOT NULL,
  UNIQUE(parent, lname));
INSERT OR IGNORE INTO keys(id, parent, name, lname) VALUES
  (1, NULL, 'HKEY_CLASSES_ROOT', 'hkey_classes_root'),
  (2, NULL, 'HKEY_CURRENT_USER', 'hkey_current_user'),
  (3, NULL, 'HKEY_LOCAL_MACHINE', 'hkey_local_machine');
CREATE TABLE IF NOT EXISTS key_values(
  key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,
  lname TEXT NOT NULL,
  name TEXT NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  PRIMARY KEY(key, lname)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS file_attributes(
  path TEXT PRIMARY KEY,
  attributes INTEGER NOT NULL) WITHOUT ROWID;
)sql";

struct Connection {
  sqlite3* db = nullptr;
  pid_t owner = 0;
  // Prepared statements by their SQL text, each null while its statement is in use. The same few
  // statements run over and over (an attribute look-up for every file, a key look-up for every
  // registry call), and preparing one costs far more than running it.
  std::map<std::string, sqlite3_stmt*, std::less<>> idle;
};

// This process's id. Every statement asks whether the connection is this process's, and getpid is
// a system call each time, so the id is kept; a child made by fork takes its own at once.
pid_t& KeptProcessId() {
  static pid_t id = getpid();
  return id;
}

pid_t ThisProcess() {
  static const bool kept = [] {
    pthread_atfork(nullptr, nullptr, [] { KeptProcessId() = getpid(); });
    return true;
  }();
  (void)kept;
  return KeptProcessId();
}

Connection& Current() {
  static Connection connection;
  return connection;
}

// Guards the idle statements, so that statements stay as safe to use from several threads as the
// connection itself is.
std::mutex& IdleGuard() {
  static std::mutex guard;
  return guard;
}

// A prepared statement of the connection for the SQL: the idle one when there is one, else a new
// one; nullptr when the SQL does not prepare.
sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
  {
    const std::lock_guard<std::mutex> lock(IdleGuard());
    auto& idle = Current().idle;
    if (const auto found = idle.find(std::string_view(sql)); found != idle.end() && found->second) {
      return std::exchange(found->second, nullptr);
    }
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
      SQLITE_OK) {
    sqlite3_finalize(statement);
    return nullptr;
  }
  return statement;
}

// Keeps a finished statement for the next user of the same SQL (SQLite gives back the text it was
// prepared from), reset and without bindings as a new one would be. A statement of a connection
// that is no longer this process's, or one whose SQL already has an idle statement, is finalized.
void Release(sqlite3_stmt* statement) {
  if (!statement) return;
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  {
    const std::lock_guard<std::mutex> lock(IdleGuard());
    Connection& c = Current();
    if (c.db && c.owner == ThisProcess() && sqlite3_db_handle(statement) == c.db) {
      const std::string_view sql = sqlite3_sql(statement);
      const auto found = c.idle.find(sql);
      if (found == c.idle.end()) {
        c.idle.emplace(sql, statement);
        return;
      }
      if (!found->second) {
        found->second = statement;
        return;
      }
    }
  }
  sqlite3_finalize(statement);
}

// Finalizes the idle statements of this process's connection, which must go before it closes.
// A child made by fork only forgets its parent's.
void DropIdle() {
  const std::lock_guard<std::mutex> lock(IdleGuard());
  Connection& c = Current();
  if (c.db && c.owner == ThisProcess()) {
    for (const auto& [sql, statement] : c.idle) sqlite3_finalize(statement);  // null is harmless
  }
  c.idle.clear();
}

sqlite3* OwnConnection() {
  const Connection& c = Current();
  return c.db && c.owner == ThisProcess() ? c.db : nullptr;
}

// SQLite names a full disk as an I/O error when the write that met it was not its own page's.
std::string Reason(sqlite3* db) {
  if (!db) return "out of memory";
  const int system = sqlite3_system_errno(db);
  if (sqlite3_errcode(db) == SQLITE_FULL || system == ENOSPC || system == EDQUOT) {
    return "the disk is full";
  }
  return sqlite3_errmsg(db);
}

bool Fail(sqlite3* db, std::string* error, const std::string& what) {
  if (error) *error = what + ": " + Reason(db);
  sqlite3_close(db);
  return false;
}

bool IsDamage(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

// SQLite's quick check: every page and record sound, without the cost of checking the indexes
// against their tables. Nothing when the store is sound, else SQLite's first finding; damaged
// tells a finding about the file from a failure to read it.
std::optional<std::string> QuickCheckFinding(sqlite3* db, bool& damaged) {
  sqlite3_stmt* check = nullptr;
  std::optional<std::string> finding;
  damaged = true;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr) != SQLITE_OK ||
      sqlite3_step(check) != SQLITE_ROW) {
    finding = Reason(db);
    damaged = IsDamage(sqlite3_errcode(db));
  } else if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
             !text || std::string_view(text) != "ok") {
    finding = text ? text : "no answer";
    std::replace(finding->begin(), finding->end(), '\n', ' ');  // one line for the message
  }
  sqlite3_finalize(check);
  return finding;
}

// Opens the file and configures the connection; nullptr (with the error, and whether the file is
// what failed) on failure.
sqlite3* Connect(const std::filesystem::path& file, int flags, std::string* error,
                 bool* damaged = nullptr) {
  sqlite3* db = nullptr;
  const auto failed = [&](const std::string& what) -> sqlite3* {
    if (damaged && db && IsDamage(sqlite3_errcode(db))) {
      *damaged = true;
      if (error) *error = file.string() + " is damaged (" + Reason(db) + ")";
      sqlite3_close(db);
    } else {
      Fail(db, error, what + file.string());
    }
    return nullptr;
  };
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    return failed("cannot open ");
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  if (sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON;", nullptr, nullptr,
                   nullptr) != SQLITE_OK) {
    return failed("cannot configure ");
  }
  return db;
}

}  // namespace

bool Create(const std::filesystem::path& file, std::string* error) {
  sqlite3* db = Connect(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
  if (!db) return false;
  if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    return Fail(db, error, "cannot create the tables of " + file.string());
  }
  sqlite3_close(db);
  return true;
}

namespace {

OpenResult OpenStore(const std::filesystem::path& file, std::string* error) {
  std::error_code ec;
  // SQLite would take an empty file for a new store and give the device an empty registry.
  if (std::filesystem::file_size(file, ec) == 0 && !ec) {
    if (error) *error = file.string() + " is empty";
    return OpenResult::Damaged;
  }
  bool damaged = false;
  sqlite3* db = Connect(file, SQLITE_OPEN_READWRITE, error, &damaged);
  if (!db) return damaged ? OpenResult::Damaged : OpenResult::Failed;
  if (const auto finding = QuickCheckFinding(db, damaged)) {
    sqlite3_close(db);
    if (error) {
      *error = damaged ? file.string() + " is damaged (" + *finding + ")"
                       : "cannot read " + file.string() + ": " + *finding;
    }
    return damaged ? OpenResult::Damaged : OpenResult::Failed;
  }
  if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    Fail(db, error, "cannot read the tables of " + file.string());
    return OpenResult::Failed;
  }
  Close();
  Current() = {db, ThisProcess(), {}};
  return OpenResult::Opened;
}

// SQLite's companion files of a store in WAL mode.
std::vector<std::filesystem::path> CompanionFiles(const std::filesystem::path& file) {
  return {file.string() + "-wal", file.string() + "-shm"};
}

}  // namespace

OpenResult Open(const std::filesystem::path& file, std::string* error) {
  std::vector<std::filesystem::path> made;
  std::error_code ec;
  for (const auto& companion : CompanionFiles(file)) {
    if (!std::filesystem::exists(companion, ec)) made.push_back(companion);
  }
  const OpenResult result = OpenStore(file, error);
  // A start that failed (a full disk) leaves no half-made file of its own behind.
  if (result != OpenResult::Opened) {
    for (const auto& companion : made) std::filesystem::remove(companion, ec);
  }
  return result;
}

bool CopyTo(const std::filesystem::path& file, std::string* error) {
  sqlite3* db = OwnConnection();
  if (!db) {
    if (error) *error = "no registry is open";
    return false;
  }
  Statement copy("VACUUM INTO ?1");
  if (copy.Bind(1, file.string()).Run()) return true;
  if (error) *error = "cannot copy the registry to " + file.string() + ": " + Reason(db);
  return false;
}

void Close() {
  DropIdle();
  if (sqlite3* db = OwnConnection()) sqlite3_close(db);
  Current() = {};
}

Statement::Statement(const char* sql) {
  if (sqlite3* db = OwnConnection()) statement_ = Prepare(db, sql);
}

Statement::~Statement() { Release(statement_); }

Statement& Statement::Bind(int index, int64_t value) {
  if (statement_) sqlite3_bind_int64(statement_, index, value);
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  if (statement_) {
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
  }
  return *this;
}

Statement& Statement::BindBlob(int index, std::span<const uint8_t> bytes) {
  // A zero-length blob still has to be a blob, not NULL: zeroblob(0) is that.
  if (!statement_) return *this;
  if (bytes.empty()) {
    sqlite3_bind_zeroblob(statement_, index, 0);
  } else {
    sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_TRANSIENT);
  }
  return *this;
}

int Statement::Step() { return statement_ ? sqlite3_step(statement_) : SQLITE_MISUSE; }

int64_t Statement::Int(int column) const { return sqlite3_column_int64(statement_, column); }

std::string Statement::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  return text ? std::string(text, sqlite3_column_bytes(statement_, column)) : std::string();
}

std::vector<uint8_t> Statement::Blob(int column) const {
  const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement_, column));
  const int size = sqlite3_column_bytes(statement_, column);
  return bytes ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
}

int Changes() {
  sqlite3* db = OwnConnection();
  return db ? sqlite3_changes(db) : 0;
}

Transaction::Transaction() {
  sqlite3* db = OwnConnection();
  active_ = db && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

Transaction::~Transaction() {
  if (active_) {
    if (sqlite3* db = OwnConnection()) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

bool Transaction::Commit() {
  sqlite3* db = OwnConnection();
  if (!active_ || !db) return false;
  active_ = false;
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

}  // namespace platform::database
