/*
 * Reads, writes and deletes registry keys and values of a device. Execute splits the key into root
 * and path before it touches the device, opens the device with the access the action needs, passes
 * control to Query, Set or Delete, and closes the device whatever they return. Those three rely on
 * the open device, print their own messages and give back the exit code.
 */
#include "emulator/cli/commands.h"
#include "emulator/number_text.h"
#include "platform/host/device.h"
#include "platform/host/registry.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace tsemu {

namespace {

namespace registry = platform::registry;
using platform::text::FromUtf8;
using platform::text::ToUtf8;

// An empty path means the root itself, which can be queried but which Delete refuses to remove as
// a whole.
struct KeyPath {
  registry::Root root;
  std::u16string path;
};

// "HKEY_CURRENT_USER\ControlPanel\Home": the root's name, then the key below it.
std::optional<KeyPath> SplitKey(const std::string& key) {
  const std::u16string text = FromUtf8(key);
  // In HKEY_CURRENT_USER\ControlPanel\Home the first backslash is at index 17, which leaves
  // ControlPanel\Home as the path. Without a backslash find gives npos, substr takes the whole
  // text as the root's name, and the path stays empty.
  const size_t slash = text.find(u'\\');
  const auto root = registry::ParseRoot(std::u16string_view(text).substr(0, slash));
  if (!root) return std::nullopt;
  return KeyPath{*root, slash == std::u16string::npos ? u"" : text.substr(slash + 1)};
}

// The value's data as text: a string as it is, a number in decimal, anything else in hex.
std::string DataText(const registry::Key& key, const std::u16string& name, std::string& type) {
  // The first read is for the type and the raw bytes; strings and numbers are then read again
  // through the typed getters, so their stored form is not decoded here. The statuses go unread
  // because callers pass a name they have just found in this key.
  registry::Value value;
  key.Query(name, value);
  if (value.type == registry::Type::Sz) {
    std::u16string text;
    key.GetString(name, text);
    type = "sz";
    return ToUtf8(text);
  }
  if (value.type == registry::Type::Dword) {
    uint32_t number = 0;
    key.GetDword(name, number);
    type = "dword";
    return std::to_string(number);
  }
  type = "binary";
  std::string hex;
  for (uint8_t byte : value.data) {
    constexpr char kDigits[] = "0123456789abcdef";
    // High half first, two digits for each byte: 0x3A becomes 3a, and empty data gives an empty
    // text.
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xF];
  }
  return hex;
}

// With a value name the output is the bare data alone; without one it is a listing of the key,
// subkeys before values.
int Query(const KeyPath& where, const RegCommand& command, Console console) {
  auto key = registry::Key::Open(where.root, where.path);
  if (!key) {
    console.err << "tsemu: no key " << command.key << "\n";
    return kExitFailed;
  }
  std::string type;
  if (command.name) {
    const std::u16string name = FromUtf8(*command.name);
    registry::Value value;
    if (key->Query(name, value) != registry::Status::Ok) {
      console.err << "tsemu: no value \"" << *command.name << "\" in " << command.key << "\n";
      return kExitFailed;
    }
    console.out << DataText(*key, name, type) << "\n";
    return kExitDone;
  }
  for (const std::u16string& sub : key->SubKeys()) console.out << ToUtf8(sub) << "\\\n";
  for (const std::u16string& name : key->ValueNames()) {
    // DataText fills in type as a side effect, so it has to finish in a statement of its own
    // before type is printed; in one chained expression the previous value's type would come out.
    const std::string data = DataText(*key, name, type);
    console.out << ToUtf8(name) << "\t" << type << "\t" << data << "\n";
  }
  return kExitDone;
}

int Set(const KeyPath& where, const RegCommand& command, Console console) {
  std::optional<uint32_t> number;
  // The number is parsed only for a dword, so an empty number further down means a string value.
  // The check comes before Create, so a mistyped number does not leave a new key behind.
  if (command.dword && !(number = ParseDecimalOrHex<uint32_t>(command.value))) {
    console.err << "tsemu: a dword value is a number, not " << command.value << "\n";
    return kExitUsage;
  }
  auto key = registry::Key::Create(where.root, where.path);
  const std::u16string name = FromUtf8(*command.name);
  // A key that could not be created counts as a failed write, so both cases share the message
  // below.
  const registry::Status status = !key     ? registry::Status::Failed
                                  : number ? key->SetDword(name, *number)
                                           : key->SetString(name, FromUtf8(command.value));
  if (status == registry::Status::Ok) return kExitDone;
  console.err << "tsemu: cannot set \"" << *command.name << "\" in " << command.key << "\n";
  return kExitFailed;
}

int Delete(const KeyPath& where, const RegCommand& command, Console console) {
  // Still in place when a value is to be deleted from a key that cannot be opened, so that case is
  // reported as a failure too.
  registry::Status status = registry::Status::NotFound;
  if (!command.name && where.path.empty()) {
    console.err << "tsemu: a whole registry root cannot be deleted\n";
    return kExitUsage;
  }
  if (!command.name) {
    status = registry::DeleteKey(where.root, where.path);
  } else if (auto key = registry::Key::Open(where.root, where.path)) {
    status = key->DeleteValue(FromUtf8(*command.name));
  }
  if (status == registry::Status::Ok) return kExitDone;
  console.err << "tsemu: cannot delete " << command.key
              << (command.name ? " \"" + *command.name + "\"" : std::string()) << "\n";
  return kExitFailed;
}

}  // namespace

int Execute(const RegCommand& command, Console console) {
  const auto where = SplitKey(command.key);
  if (!where) {
    console.err << "tsemu: " << command.key
                << " does not start with a registry root such as HKEY_CURRENT_USER (tsemu reg "
                   "--help shows the usage)\n";
    return kExitUsage;
  }
  // A query only reads, so it may look at a device while its owner (a run, a serve) works on it.
  const auto access = command.action == RegAction::Query ? platform::device::Access::Reader
                                                         : platform::device::Access::Owner;
  std::string error;
  if (!platform::device::Open(command.device, &error, access)) {
    console.err << "tsemu: " << error << "\n";
    return kExitFailed;
  }
  int exit = kExitFailed;
  switch (command.action) {
    case RegAction::Query:
      exit = Query(*where, command, console);
      break;
    case RegAction::Set:
      exit = Set(*where, command, console);
      break;
    case RegAction::Delete:
      exit = Delete(*where, command, console);
      break;
  }
  // The Key objects are local to the functions called above, so they are gone before the device
  // closes.
  platform::device::Close();
  return exit;
}

}  // namespace tsemu
