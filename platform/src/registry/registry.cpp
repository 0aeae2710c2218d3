// The registry on registry.db: a tree of keys with typed values. Names are stored as spelt and
// looked up by their folded form, so that letter case never tells two keys or values apart.
#include "platform/registry.h"

#include "platform/host/registry.h"
#include "platform/text.h"
#include "registry/database.h"
#include "text/letter_case.h"

namespace platform::registry {

namespace {

// Root values outside the three cases get 0, which is none of the fixed root row ids (1 to 3).
int64_t RootId(Root root) {
  switch (root) {
    case Root::ClassesRoot:
      return database::kClassesRootId;
    case Root::CurrentUser:
      return database::kCurrentUserId;
    case Root::LocalMachine:
      return database::kLocalMachineId;
  }
  return 0;
}

// Every lname that is written or looked up here passes through this one fold, so both sides always
// match. A different folding would leave names already in the store unfindable.
std::string Folded(std::u16string_view name) { return text::ToUtf8(text::FoldCase(name)); }

// The names of a key path; empty names (a leading, doubled or trailing "\") are skipped.
std::vector<std::u16string_view> KeyNames(std::u16string_view path) {
  // The names are views into the path, so the caller's text must outlive them. For "\Shell\\Open\"
  // the result is "Shell", "Open"; an empty path or a lone "\" gives no names.
  std::vector<std::u16string_view> names;
  while (!path.empty()) {
    const size_t cut = path.find(u'\\');
    // Without a further separator cut is npos and substr takes the whole rest, so the last name is
    // added before the loop breaks.
    if (cut != 0) names.push_back(path.substr(0, cut));
    if (cut == std::u16string_view::npos) break;
    path.remove_prefix(cut + 1);
  }
  return names;
}

// No value means either that there is no such child or that the statement failed; callers cannot
// tell the two apart.
std::optional<int64_t> ChildId(int64_t parent, std::u16string_view name) {
  database::Statement select("SELECT id FROM keys WHERE parent = ? AND lname = ?");
  select.Bind(1, parent).Bind(2, Folded(name));
  if (select.Step() != SQLITE_ROW) return std::nullopt;
  return select.Int(0);
}

// Walks down from the root one name at a time and stops at the first that is missing. A path
// without names yields the root's own id without a query.
std::optional<int64_t> FindKey(Root root, std::u16string_view path) {
  std::optional<int64_t> id = RootId(root);
  for (std::u16string_view name : KeyNames(path)) {
    id = ChildId(*id, name);
    if (!id) break;
  }
  return id;
}

// Creates the missing keys of the path inside the caller's transaction.
std::optional<int64_t> InsertKeys(Root root, std::u16string_view path) {
  int64_t id = RootId(root);
  for (std::u16string_view name : KeyNames(path)) {
    // A row that clashes with an existing one is skipped without an error, so a key keeps the
    // spelling it was first created with.
    database::Statement insert("INSERT OR IGNORE INTO keys(parent, name, lname) VALUES(?, ?, ?)");
    if (!insert.Bind(1, id).Bind(2, text::ToUtf8(name)).Bind(3, Folded(name)).Run()) {
      return std::nullopt;
    }
    // The id is read back by name because a skipped insert creates no row whose id could be taken.
    const auto child = ChildId(id, name);
    if (!child) return std::nullopt;
    id = *child;
  }
  return id;
}

// Creates the missing keys of the path in one transaction, so that two processes creating the
// same key end up with one.
std::optional<int64_t> MakeKey(Root root, std::u16string_view path) {
  // The walk starts again from the root under the write lock, since another process may have
  // created part of the path after the caller's FindKey.
  database::Transaction transaction;
  if (!transaction) return std::nullopt;
  const auto id = InsertKeys(root, path);
  // Returning without a commit lets the destructor roll back, so a failure halfway leaves no
  // partial path behind.
  if (!id || !transaction.Commit()) return std::nullopt;
  return id;
}

bool Upsert(int64_t key, std::u16string_view name, const Value& value) {
  // The conflict clause needs (key, lname) to be unique in the table. Unlike a key, an existing
  // value takes the new spelling of its name along with the new type and data.
  database::Statement upsert(
      "INSERT INTO key_values(key, lname, name, type, data) VALUES(?, ?, ?, ?, ?) "
      "ON CONFLICT(key, lname) DO UPDATE SET "
      "name = excluded.name, type = excluded.type, data = excluded.data");
  upsert.Bind(1, key)
      .Bind(2, Folded(name))
      .Bind(3, text::ToUtf8(name))
      .Bind(4, static_cast<int64_t>(value.type))
      .BindBlob(5, value.data);
  return upsert.Run();
}

Value DwordValue(uint32_t number) {
  Value dword{Type::Dword, {}};
  // Lowest byte first, whatever the host's byte order: 0x12345678 is stored as 78 56 34 12.
  // GetDword reads it back in the same order.
  for (int shift = 0; shift < 32; shift += 8) dword.data.push_back((number >> shift) & 0xFF);
  return dword;
}

std::vector<uint8_t> Utf16Bytes(std::u16string_view text) {
  std::vector<uint8_t> bytes;
  bytes.reserve((text.size() + 1) * 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  // The terminator is part of the stored data and counts towards its size: "Hi" becomes 48 00 69
  // 00 00 00, six bytes.
  bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

// The text of REG_SZ data, up to its first terminator.
std::u16string TextOf(const std::vector<uint8_t>& bytes) {
  std::u16string text;
  // The bound i + 1 leaves out an odd last byte, and data without a terminator is read to its end.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto c = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (c == 0) break;
    text += c;
  }
  return text;
}

std::vector<std::u16string> Names(const char* sql, int64_t id) {
  // The statement must take the id as its only parameter and return the name in column 0.
  database::Statement select(sql);
  select.Bind(1, id);
  std::vector<std::u16string> names;
  while (select.Step() == SQLITE_ROW) names.push_back(text::FromUtf8(select.Text(0)));
  return names;
}

}  // namespace

Key::Key(int64_t id) : id_(id) {}
Key::Key(Key&&) noexcept = default;
Key& Key::operator=(Key&&) noexcept = default;
Key::~Key() = default;

std::optional<Key> Key::Create(Root root, std::u16string_view path) {
  // Most calls find the key in place; only a missing one costs a write transaction.
  auto id = FindKey(root, path);
  // The path is searched outside a transaction, so the key may appear before MakeKey gets the
  // lock; MakeKey then returns the existing one.
  if (!id) id = MakeKey(root, path);
  if (!id) return std::nullopt;
  return Key(*id);
}

std::optional<Key> Key::Open(Root root, std::u16string_view path) {
  const auto id = FindKey(root, path);
  if (!id) return std::nullopt;
  return Key(*id);
}

Status Key::Query(std::u16string_view name, Value& value, size_t maxSize) const {
  database::Statement select("SELECT type, data FROM key_values WHERE key = ? AND lname = ?");
  select.Bind(1, id_).Bind(2, Folded(name));
  const int step = select.Step();
  // SQLITE_DONE on the first step means that the query worked and found no row; only other results
  // count as failures.
  if (step == SQLITE_DONE) return Status::NotFound;
  if (step != SQLITE_ROW) return Status::Failed;
  std::vector<uint8_t> data = select.Blob(1);
  // The size is checked before value is touched, so on MoreData, as on every status but Ok, the
  // caller's value stays as it was.
  if (data.size() > maxSize) return Status::MoreData;
  value.type = static_cast<Type>(select.Int(0));
  value.data = std::move(data);
  return Status::Ok;
}

Status Key::GetDword(std::u16string_view name, uint32_t& out) const {
  Value value;
  const Status status = Query(name, value);
  if (status != Status::Ok) return status;
  // The size is checked as well as the type, because a stored Dword may have any length and the
  // code below reads exactly four bytes.
  if (value.type != Type::Dword || value.data.size() != sizeof(uint32_t)) {
    return Status::TypeMismatch;
  }
  // The top byte is widened to uint32_t first: as a promoted int, a byte of 0x80 or more shifted
  // by 24 would reach the sign bit.
  out = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
        (static_cast<uint32_t>(value.data[3]) << 24);
  return Status::Ok;
}

Status Key::GetString(std::u16string_view name, std::u16string& out) const {
  Value value;
  const Status status = Query(name, value);
  if (status != Status::Ok) return status;
  // Only Sz is accepted; other types are not converted, and out is left unchanged.
  if (value.type != Type::Sz) return Status::TypeMismatch;
  out = TextOf(value.data);
  return Status::Ok;
}

Status Key::Set(std::u16string_view name, const Value& value) {
  return Upsert(id_, name, value) ? Status::Ok : Status::Failed;
}

Status Key::SetDword(std::u16string_view name, uint32_t value) {
  return Set(name, DwordValue(value));
}

Status Key::SetString(std::u16string_view name, std::u16string_view value) {
  return Set(name, Value{Type::Sz, Utf16Bytes(value)});
}

Status Key::DeleteValue(std::u16string_view name) {
  database::Statement remove("DELETE FROM key_values WHERE key = ? AND lname = ?");
  if (!remove.Bind(1, id_).Bind(2, Folded(name)).Run()) return Status::Failed;
  // A DELETE that matches no row still succeeds, so the change count tells whether the value
  // existed. It must be read before another statement runs.
  return database::Changes() > 0 ? Status::Ok : Status::NotFound;
}

std::vector<std::u16string> Key::SubKeys() const {
  // Direct children only, in their stored spelling but sorted by folded name.
  return Names("SELECT name FROM keys WHERE parent = ? ORDER BY lname", id_);
}

std::vector<std::u16string> Key::ValueNames() const {
  return Names("SELECT name FROM key_values WHERE key = ? ORDER BY lname", id_);
}

ValueWrite ValueWrite::Dword(std::u16string_view keyPath, std::u16string_view name,
                             uint32_t number) {
  return {keyPath, name, DwordValue(number)};
}

Status SetValues(Root root, std::span<const ValueWrite> writes) {
  // All writes share this transaction, so they take effect together or not at all.
  database::Transaction transaction;
  if (!transaction) return Status::Failed;
  for (const ValueWrite& write : writes) {
    auto key = FindKey(root, write.keyPath);
    // InsertKeys and not MakeKey, because MakeKey would begin a second transaction inside this
    // one, which SQLite does not allow. Keys inserted for an earlier write are already visible to
    // FindKey here.
    if (!key) key = InsertKeys(root, write.keyPath);
    if (!key || !Upsert(*key, write.name, write.value)) return Status::Failed;
  }
  return transaction.Commit() ? Status::Ok : Status::Failed;
}

std::vector<std::pair<std::u16string, Value>> Key::Values() const {
  // One query fetches names and data together, so no value can vanish between listing it and
  // reading it.
  database::Statement select(
      "SELECT name, type, data FROM key_values WHERE key = ? ORDER BY lname");
  select.Bind(1, id_);
  std::vector<std::pair<std::u16string, Value>> values;
  while (select.Step() == SQLITE_ROW) {
    values.emplace_back(text::FromUtf8(select.Text(0)),
                        Value{static_cast<Type>(select.Int(1)), select.Blob(2)});
  }
  return values;
}

Status DeleteKey(Root root, std::u16string_view path) {
  // A root is not a key that can go.
  if (KeyNames(path).empty()) return Status::Failed;
  const auto id = FindKey(root, path);
  if (!id) return Status::NotFound;
  // Subkeys and values follow through the tables' cascading deletes.
  database::Statement remove("DELETE FROM keys WHERE id = ?");
  if (!remove.Bind(1, *id).Run()) return Status::Failed;
  // No change means that the key went away between FindKey and the delete, for example through
  // another process.
  return database::Changes() > 0 ? Status::Ok : Status::NotFound;
}

std::optional<Root> ParseRoot(std::u16string_view name) {
  struct Spelling {
    std::u16string_view longName, shortName;
    Root root;
  };
  static constexpr Spelling kRoots[] = {
      {u"HKEY_CLASSES_ROOT", u"HKCR", Root::ClassesRoot},
      {u"HKEY_CURRENT_USER", u"HKCU", Root::CurrentUser},
      {u"HKEY_LOCAL_MACHINE", u"HKLM", Root::LocalMachine},
  };
  // The whole name must match, in any letter case: "hklm" gives LocalMachine, while
  // "HKLM\Software" gives nothing.
  for (const Spelling& s : kRoots) {
    if (text::EqualNoCase(name, s.longName) || text::EqualNoCase(name, s.shortName)) return s.root;
  }
  return std::nullopt;
}

}  // namespace platform::registry
