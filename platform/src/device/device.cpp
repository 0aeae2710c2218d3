// The process's one open device and the layout of a device folder on the host.
#include "platform/host/device.h"

#include <iterator>
#include <system_error>
#include <utility>

#include "device/device_config.h"
#include "device/device_paths.h"
#include "files/host_files.h"
#include "platform/system.h"
#include "platform/text.h"
#include "registry/database.h"

namespace platform::device {

namespace {

struct OpenDevice {
  bool open = false;
  Config config;
  std::filesystem::path folder;
};

OpenDevice& State() {
  static OpenDevice state;
  return state;
}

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

bool Fail(std::string* error, std::string what) {
  if (error) *error = std::move(what);
  return false;
}

bool HoldsDevice(const std::filesystem::path& folder) {
  std::error_code ec;
  return std::filesystem::exists(ConfigFile(folder), ec) ||
         std::filesystem::exists(RegistryFile(folder), ec) ||
         std::filesystem::exists(FileSystemRoot(folder), ec);
}

// Removes what a device consists of and nothing else the folder may hold.
bool RemoveDevice(const std::filesystem::path& folder, std::string* error) {
  std::error_code ec;
  for (const char* name :
       {"device.json", "registry.db", "registry.db-wal", "registry.db-shm", "fs", ".card"}) {
    std::filesystem::remove_all(folder / name, ec);
    if (ec) return Fail(error, "cannot remove " + (folder / name).string() + ": " + ec.message());
  }
  return true;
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
    if (ec) return Fail(error, "cannot create " + text::ToUtf8(devicePath) + ": " + ec.message());
  }
  const auto card = config.cardInserted ? CardFolder(folder) : RemovedCard(folder);
  std::filesystem::create_directories(card, ec);
  if (ec) return Fail(error, "cannot create " + card.string() + ": " + ec.message());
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
  const auto to = inserted ? FileSystemRoot(folder) / text::ToUtf8(kStorageCard.substr(1))
                           : RemovedCard(folder);
  std::error_code ec;
  if (!std::filesystem::exists(from, ec)) return std::filesystem::create_directories(to, ec);
  std::filesystem::rename(from, to, ec);
  return !ec;
}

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

bool Create(const std::filesystem::path& folder, const Config& config, bool force,
            std::string* error) {
  const auto absolute = std::filesystem::absolute(folder);
  if (HoldsDevice(absolute)) {
    if (!force) return Fail(error, absolute.string() + " already holds a device");
    if (IsOpen() && Folder() == absolute) Close();
    if (!RemoveDevice(absolute, error)) return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(FileSystemRoot(absolute), ec);
  if (ec) return Fail(error, "cannot create " + absolute.string() + ": " + ec.message());
  if (!MakeFolders(absolute, config, error)) return false;
  if (!database::Create(RegistryFile(absolute), error)) return false;
  if (!WriteConfig(absolute, config)) {
    return Fail(error, "cannot write " + ConfigFile(absolute).string());
  }
  return true;
}

bool Open(const std::filesystem::path& folder, std::string* error) {
  const auto absolute = std::filesystem::absolute(folder);
  std::string json;
  if (!host::ReadWholeFile(ConfigFile(absolute), json)) {
    return Fail(error, "no device in " + absolute.string());
  }
  std::string wrong;
  auto config = ConfigFromJson(json, &wrong);
  if (!config) return Fail(error, ConfigFile(absolute).string() + ": " + wrong);
  std::error_code ec;
  if (!std::filesystem::is_directory(FileSystemRoot(absolute), ec)) {
    return Fail(error, "no fs folder in " + absolute.string());
  }
  if (!database::Open(RegistryFile(absolute), error)) return false;
  host::RemoveReplaceLeftovers(absolute);
  State() = {true, std::move(*config), absolute};
  return true;
}

void Close() {
  database::Close();
  State() = {};
}

bool IsOpen() { return State().open; }

const Config& Current() { return State().config; }

const std::filesystem::path& Folder() { return State().folder; }

bool SaveConfig(const Config& config) {
  OpenDevice& state = State();
  if (!state.open) return false;
  if (config.cardInserted != state.config.cardInserted) {
    if (!MoveCard(state.folder, config.cardInserted)) return false;
    state.config.cardInserted = config.cardInserted;
  }
  if (!WriteConfig(state.folder, config)) return false;
  state.config = config;
  return true;
}

bool SetCardInserted(bool inserted) {
  Config config = Current();
  config.cardInserted = inserted;
  return SaveConfig(config);
}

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
