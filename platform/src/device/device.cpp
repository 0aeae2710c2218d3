// The process's one open device and the layout of a device folder on the host.
#include "platform/host/device.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <system_error>
#include <utility>

#include "device/device_config.h"
#include "device/device_owner.h"
#include "files/host_files.h"
#include "paths/device_paths.h"
#include "platform/system.h"
#include "platform/text.h"
#include "registry/database.h"

namespace platform::device {

namespace {

struct OpenDevice {
  bool open = false;
  Config config;
  std::filesystem::path folder;
  Access access = Access::Reader;
};

// Built on first use and kept for the life of the process. Current and Folder hand out references
// into it, so what those show changes with Open, Close and SaveConfig.
OpenDevice& State() {
  static OpenDevice state;
  return state;
}

// RemoveDevice spells out the names used by these path functions again, so a change here must be
// made there too.
std::filesystem::path ConfigFile(const std::filesystem::path& folder) {
  return folder / "device.json";
}
std::filesystem::path RegistryFile(const std::filesystem::path& folder) {
  return folder / "registry.db";
}
std::filesystem::path FileSystemRoot(const std::filesystem::path& folder) { return folder / "fs"; }
// Where the card's files wait while it is out: beside fs/, so that no device path reaches them.
std::filesystem::path RemovedCard(const std::filesystem::path& folder) { return folder / ".card"; }

std::filesystem::path CardFolder(const std::filesystem::path& folder) {
  return paths::MapUnder(FileSystemRoot(folder), *paths::Split(kStorageCard));
}

// The host's reason, a full disk said in the words the phone's people use.
std::string Why(int error) {
  return error == ENOSPC || error == EDQUOT ? "the disk is full" : std::strerror(error);
}
std::string Why(const std::error_code& ec) {
  return ec.category() == std::generic_category() || ec.category() == std::system_category()
             ? Why(ec.value())
             : ec.message();
}

// Returns false so that callers can report and leave in one statement; a null error means the
// caller wants no text.
bool Fail(std::string* error, std::string what) {
  if (error) *error = std::move(what);
  return false;
}

// One spelling per folder, so that each folder has one hold on its lock and one sibling.
std::filesystem::path Normal(const std::filesystem::path& folder) {
  std::filesystem::path normal = std::filesystem::absolute(folder).lexically_normal();
  return normal.has_filename() ? normal : normal.parent_path();
}

// Where a replacement is built: beside the folder, so that one rename puts it in place. Only the
// folder's owner builds there, so one fixed name is enough, and whatever is found there when the
// owner starts is what a crash cut short.
std::filesystem::path SiblingOf(const std::filesystem::path& folder) {
  std::filesystem::path name(".");
  name += folder.filename();
  name += ".tsemu-new";
  return folder.parent_path() / name;
}

// What a device consists of: everything else in its folder belongs to the person.
constexpr const char* kDeviceParts[] = {"device.json",     "registry.db", "registry.db-wal",
                                        "registry.db-shm", "fs",          ".card",
                                        "mutexes",         "clock",       owner::kLockFileName};

bool IsDevicePart(const std::string& name) {
  for (const char* part : kDeviceParts) {
    if (name == part) return true;
  }
  return host::IsReplaceLeftover(name);
}

// What a copy of a running device takes file by file; its registry is copied by SQLite.
constexpr const char* kCopiedParts[] = {"device.json", "fs", ".card", "clock"};

// Removes what a device consists of and nothing else the folder may hold, then the folder itself
// when that leaves it empty.
bool RemoveDevice(const std::filesystem::path& folder, std::string* error) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!IsDevicePart(it->path().filename().string())) continue;
    std::error_code removing;
    std::filesystem::remove_all(it->path(), removing);
    if (removing) {
      return Fail(error, "cannot remove " + it->path().string() + ": " + removing.message());
    }
  }
  std::filesystem::remove(folder, ec);  // fails, as it should, while the person's files are there
  return true;
}

// Moves what the person kept in the old device's folder into the new one's.
void MoveForeignEntries(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path name = it->path().filename();
    if (IsDevicePart(name.string())) continue;
    std::error_code moving;
    if (!std::filesystem::exists(to / name, moving)) {
      std::filesystem::rename(it->path(), to / name, moving);
    }
  }
}

// Removes what a replacement cut short by a crash left beside the folder, after giving back the
// person's files that it was moving over when the crash came.
bool DiscardSibling(const std::filesystem::path& folder, std::string* error) {
  const std::filesystem::path sibling = SiblingOf(folder);
  std::error_code ec;
  // A replacement of this process that is still being built is no leftover.
  if (owner::IsHeld(sibling) || !std::filesystem::exists(sibling, ec)) return true;
  MoveForeignEntries(sibling, folder);
  return RemoveDevice(sibling, error);
}

// The stock folders of every device besides the special folders.
constexpr std::u16string_view kStockFolders[] = {u"\\Application Data\\Home",
                                                 u"\\Program Files\\Tamsel"};

bool MakeFolders(const std::filesystem::path& folder, const Config& config, std::string* error) {
  std::vector<std::u16string_view> devicePaths(std::begin(kStockFolders), std::end(kStockFolders));
  for (const auto& [csidl, path] : config.specialFolders) devicePaths.push_back(path);
  std::error_code ec;
  for (std::u16string_view devicePath : devicePaths) {
    const auto names = paths::Split(devicePath);
    if (!names) return Fail(error, "not a device path: " + text::ToUtf8(devicePath));
    std::filesystem::create_directories(paths::MapUnder(FileSystemRoot(folder), *names), ec);
    if (ec) return Fail(error, "cannot create " + text::ToUtf8(devicePath) + ": " + Why(ec));
  }
  const auto card = config.cardInserted ? CardFolder(folder) : RemovedCard(folder);
  std::filesystem::create_directories(card, ec);
  if (ec) return Fail(error, "cannot create " + card.string() + ": " + Why(ec));
  return true;
}

bool WriteConfig(const std::filesystem::path& folder, const Config& config) {
  return host::ReplaceWholeFile(ConfigFile(folder), ConfigToJson(config)) ==
         host::Replacement::kDone;
}

// Moves the card's folder between fs/ and its place outside. A card folder that is missing
// stands for an empty card.
bool MoveCard(const std::filesystem::path& folder, bool inserted) {
  const auto from = inserted ? RemovedCard(folder) : CardFolder(folder);
  // Dropping the leading backslash turns the device path into a name relative to fs/.
  const auto to = inserted ? FileSystemRoot(folder) / text::ToUtf8(kStorageCard.substr(1))
                           : RemovedCard(folder);
  std::error_code ec;
  if (!std::filesystem::exists(from, ec)) return std::filesystem::create_directories(to, ec);
  // Both places lie in the same device folder, so the card moves by a rename with its contents
  // untouched.
  std::filesystem::rename(from, to, ec);
  return !ec;
}

// Both the check and the message text read this table, so a new size needs adding only here.
constexpr std::pair<int, int> kSupportedScreens[] = {{176, 220}, {240, 320}, {320, 240}};

}  // namespace

bool IsSupportedScreen(int width, int height) {
  for (auto [w, h] : kSupportedScreens) {
    if (w == width && h == height) return true;
  }
  return false;
}

std::string SupportedScreensText() {
  std::string text;
  for (size_t i = 0; i < std::size(kSupportedScreens); ++i) {
    // The last separator differs from the others, which gives "176x220, 240x320 or 320x240".
    if (i > 0) text += i + 1 == std::size(kSupportedScreens) ? " or " : ", ";
    text += std::to_string(kSupportedScreens[i].first) + "x" +
            std::to_string(kSupportedScreens[i].second);
  }
  return text;
}

Config StockConfig(int screenWidth, int screenHeight, uint32_t uiLanguage) {
  Config config;
  config.screenWidth = screenWidth;
  config.screenHeight = screenHeight;
  config.uiLanguage = uiLanguage;
  // MakeFolders creates every path listed here, so each must be one that paths::Split accepts.
  config.specialFolders = {
      {system::kCsidlDesktop, u"\\Windows\\Desktop"},
      {system::kCsidlPrograms, u"\\Windows\\Start Menu\\Programs"},
      {system::kCsidlPersonal, u"\\My Documents"},
      {system::kCsidlFavorites, u"\\Windows\\Favorites"},
      {system::kCsidlStartup, u"\\Windows\\StartUp"},
      {system::kCsidlRecent, u"\\Windows\\Recent"},
      {system::kCsidlSendTo, u"\\Windows\\SendTo"},
      {system::kCsidlStartMenu, u"\\Windows\\Start Menu"},
      {system::kCsidlMyMusic, u"\\My Documents\\My Music"},
      {system::kCsidlFonts, u"\\Windows\\Fonts"},
      {system::kCsidlTemplates, u"\\Windows\\Templates"},
      {system::kCsidlAppData, u"\\Application Data"},
      {system::kCsidlWindows, u"\\Windows"},
      {system::kCsidlProgramFiles, u"\\Program Files"},
  };
  return config;
}

// Any one of the three is enough, so a device that was only partly created also counts. A path
// that cannot be examined counts as absent.
bool HoldsDevice(const std::filesystem::path& folder) {
  std::error_code ec;
  return std::filesystem::exists(ConfigFile(folder), ec) ||
         std::filesystem::exists(RegistryFile(folder), ec) ||
         std::filesystem::exists(FileSystemRoot(folder), ec);
}

bool Create(const std::filesystem::path& folder, const Config& config, bool force,
            std::string* error) {
  const auto normal = Normal(folder);
  if (HoldsDevice(normal) && !force) {
    return Fail(error, normal.string() + " already holds a device");
  }
  const auto replacement = Replacement::Begin(normal, config, error);
  return replacement && replacement->Commit(error);
}

bool Open(const std::filesystem::path& folder, std::string* error, Access access) {
  const auto normal = Normal(folder);
  std::string json;
  if (!host::ReadWholeFile(ConfigFile(normal), json)) {
    return Fail(error, "no device in " + normal.string());
  }
  std::string wrong;
  auto config = ConfigFromJson(json, &wrong);
  if (!config) return Fail(error, ConfigFile(normal).string() + ": " + wrong);
  std::error_code ec;
  if (!std::filesystem::is_directory(FileSystemRoot(normal), ec)) {
    return Fail(error, "no fs folder in " + normal.string());
  }
  if (access == Access::Owner && !owner::Hold(normal, error)) return false;
  if (const auto opened = database::Open(RegistryFile(normal), error);
      opened != database::OpenResult::Opened) {
    if (access == Access::Owner) owner::Release(normal);
    // The registry is never quietly rebuilt: the person decides whether what it held matters.
    if (opened == database::OpenResult::Damaged && error) {
      *error += "; keep a copy of it, or start the device over with tsemu init " + normal.string() +
                " --force";
    }
    return false;
  }
  const OpenDevice previous = std::exchange(State(), {true, std::move(*config), normal, access});
  if (previous.open && previous.access == Access::Owner) owner::Release(previous.folder);
  if (access == Access::Owner) {
    // Only the owner saves, so only the owner may take what a cut-short save or reset left.
    host::RemoveReplaceLeftovers(normal);
    DiscardSibling(normal, nullptr);
  }
  return true;
}

void Close() {
  database::Close();
  const OpenDevice previous = std::exchange(State(), {});
  if (previous.open && previous.access == Access::Owner) owner::Release(previous.folder);
}

std::unique_ptr<Ownership> Ownership::Take(const std::filesystem::path& folder,
                                           std::string* error) {
  const auto normal = Normal(folder);
  if (!owner::Hold(normal, error)) return nullptr;
  return std::unique_ptr<Ownership>(new Ownership(normal));
}

Ownership::~Ownership() { owner::Release(folder_); }

std::unique_ptr<Replacement> Replacement::Begin(const std::filesystem::path& folder,
                                                const Config& config, std::string* error) {
  const auto normal = Normal(folder);
  std::error_code ec;
  const bool madeFolder = !std::filesystem::exists(normal, ec);
  // The folder is made at once, so that its lock keeps every other process out from here on.
  if (madeFolder && !std::filesystem::create_directories(normal, ec)) {
    Fail(error, "cannot create " + normal.string() + ": " + Why(ec));
    return nullptr;
  }
  if (!std::filesystem::is_directory(normal, ec)) {
    Fail(error, normal.string() + " is not a folder");
    return nullptr;
  }
  if (!owner::Hold(normal, error)) {
    if (madeFolder) std::filesystem::remove(normal, ec);
    return nullptr;
  }
  const std::filesystem::path building = SiblingOf(normal);
  std::unique_ptr<Replacement> replacement(new Replacement(normal, building, madeFolder));
  if (!DiscardSibling(normal, error)) return nullptr;
  std::filesystem::create_directories(FileSystemRoot(building), ec);
  if (ec) {
    Fail(error, "cannot create " + building.string() + ": " + Why(ec));
    return nullptr;
  }
  if (!owner::Hold(building, error) || !MakeFolders(building, config, error) ||
      !database::Create(RegistryFile(building), error)) {
    return nullptr;
  }
  if (!WriteConfig(building, config)) {
    Fail(error, "cannot write " + ConfigFile(building).string() + ": " + Why(errno));
    return nullptr;
  }
  return replacement;
}

bool Replacement::Commit(std::string* error) {
  if (IsOpen() && (Folder() == folder_ || Folder() == building_)) Close();
  // Both names stay locked by this process throughout: the swap itself is one step.
  if (::renameat2(AT_FDCWD, building_.c_str(), AT_FDCWD, folder_.c_str(), RENAME_EXCHANGE) != 0) {
    return Fail(error,
                "cannot put the new device in place of " + folder_.string() + ": " + Why(errno));
  }
  owner::SwapHolds(folder_, building_);
  committed_ = true;
  if (const int parent = ::open(folder_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      parent >= 0) {
    ::fsync(parent);
    ::close(parent);
  }
  MoveForeignEntries(building_, folder_);
  RemoveDevice(building_, nullptr);  // a crash before it is done leaves it to the next start
  return true;
}

Replacement::~Replacement() {
  if (IsOpen() && Folder() == building_) Close();
  if (!committed_) RemoveDevice(building_, nullptr);
  owner::Release(building_);
  if (!committed_ && madeFolder_) RemoveDevice(folder_, nullptr);
  owner::Release(folder_);
}

bool IsOpen() { return State().open; }

const Config& Current() { return State().config; }

const std::filesystem::path& Folder() { return State().folder; }

bool SaveConfig(const Config& config) {
  OpenDevice& state = State();
  if (!state.open) return false;
  // The card's folder moves only when its state really changes; other settings are saved without
  // touching it.
  if (config.cardInserted != state.config.cardInserted) {
    if (!MoveCard(state.folder, config.cardInserted)) return false;
    // Recorded at once, before the file is written: if WriteConfig fails, the state still tells
    // where the card's folder is, and a second attempt does not try to move it again.
    state.config.cardInserted = config.cardInserted;
  }
  if (!WriteConfig(state.folder, config)) return false;
  state.config = config;
  return true;
}

bool SetCardInserted(bool inserted) {
  // Works on a copy, because SaveConfig finds out that the card must move by comparing with the
  // stored configuration.
  Config config = Current();
  config.cardInserted = inserted;
  return SaveConfig(config);
}

bool CopyTo(const std::filesystem::path& to, std::string* error) {
  if (!IsOpen()) return Fail(error, "no device is open");
  std::error_code ec;
  if (!std::filesystem::create_directory(to, ec)) {
    return Fail(error, "cannot make " + to.string() + (ec ? ": " + ec.message() : ""));
  }
  for (const char* part : kCopiedParts) {
    const std::filesystem::path from = Folder() / part;
    if (!std::filesystem::exists(from, ec)) continue;
    std::filesystem::copy(from, to / part, std::filesystem::copy_options::recursive, ec);
    if (ec) return Fail(error, "cannot copy " + from.string() + ": " + ec.message());
  }
  return database::CopyTo(RegistryFile(to), error);
}

// No open device, a malformed device path and a path that leads out of fs/ all give the same empty
// result.
std::optional<std::filesystem::path> HostPath(std::u16string_view devicePath) {
  if (!IsOpen()) return std::nullopt;
  const auto names = paths::Split(devicePath);
  if (!names) return std::nullopt;
  const std::filesystem::path root = FileSystemRoot(Folder());
  std::filesystem::path host = paths::MapUnder(root, *names);
  // A link the host made inside fs/ may lead anywhere; the device reaches only its own files.
  if (!paths::StaysUnder(root, host)) return std::nullopt;
  return host;
}

std::optional<std::u16string> DevicePath(const std::filesystem::path& hostPath) {
  if (!IsOpen()) return std::nullopt;
  const auto relative = std::filesystem::absolute(hostPath).lexically_normal().lexically_relative(
      FileSystemRoot(Folder()).lexically_normal());
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  std::vector<std::u16string> names;
  for (const auto& name : relative) {
    if (name == ".") continue;
    std::optional<std::u16string> deviceName = paths::DeviceNameOf(name);
    if (!deviceName) return std::nullopt;
    names.push_back(std::move(*deviceName));
  }
  std::u16string devicePath = paths::Join(names);
  if (!paths::Split(devicePath)) return std::nullopt;
  return devicePath;
}

}  // namespace platform::device
