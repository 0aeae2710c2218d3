// The device's registry, kept in registry.db (SQLite, WAL). Every write is committed when the call
// returns; several processes on one device see each other's writes. Each call that writes is one
// transaction; SetValues writes several values in one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::registry {

enum class Root { ClassesRoot, CurrentUser, LocalMachine };

enum class Type : uint32_t { None = 0, Sz = 1, Binary = 3, Dword = 4 };

enum class Status { Ok, NotFound, MoreData, TypeMismatch, Failed };

struct Value {
  Type type = Type::None;
  std::vector<uint8_t> data;  // REG_SZ: UTF-16 code units with the terminator
};

// An open key. Key paths are "\"-separated, a leading "\" allowed; key and value names compare
// without regard to case.
class Key {
 public:
  // Opens the key, creating it and its parents when missing.
  static std::optional<Key> Create(Root root, std::u16string_view path);
  static std::optional<Key> Open(Root root, std::u16string_view path);

  // Reads a value of at most maxSize bytes: MoreData (nothing returned) when it is larger.
  Status Query(std::u16string_view name, Value& value, size_t maxSize = SIZE_MAX) const;
  Status GetDword(std::u16string_view name, uint32_t& out) const;  // TypeMismatch unless REG_DWORD
  Status GetString(std::u16string_view name, std::u16string& out) const;  // REG_SZ only

  Status Set(std::u16string_view name, const Value& value);
  Status SetDword(std::u16string_view name, uint32_t value);
  Status SetString(std::u16string_view name, std::u16string_view value);
  Status DeleteValue(std::u16string_view name);

  std::vector<std::u16string> SubKeys() const;
  std::vector<std::u16string> ValueNames() const;
  // Every value of the key with its name, in one query.
  std::vector<std::pair<std::u16string, Value>> Values() const;

  Key(Key&&) noexcept;
  Key& operator=(Key&&) noexcept;
  ~Key();

 private:
  explicit Key(int64_t id);
  int64_t id_;
};

// One value write of a batch: the key (created with its parents when missing), the value's name
// and data.
struct ValueWrite {
  static ValueWrite Dword(std::u16string_view keyPath, std::u16string_view name, uint32_t number);

  std::u16string_view keyPath;
  std::u16string_view name;
  Value value;
};

// Writes the values in one transaction: either all of them take effect, or none (Failed).
Status SetValues(Root root, std::span<const ValueWrite> writes);

// Deletes the key with its subkeys and values; NotFound when it does not exist.
Status DeleteKey(Root root, std::u16string_view path);

}  // namespace platform::registry
