// The running device's configuration (its screen, language, version, colours, special folders,
// volumes, signal and battery), and the device folder on the host (device.json, registry.db, fs/):
// made, opened once per process and mapped between device paths and host paths.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/device.h"

namespace platform::device {

struct Config {
  int screenWidth = 240;
  int screenHeight = 320;
  int iconWidth = 32;
  int smallIconWidth = 16;
  uint32_t uiLanguage = 0x0409;  // LCID of the user-interface language
  int osMajor = 4;
  int osMinor = 21;
  int osBuild = 1088;
  // Home-screen scheme colours, "#RRGGBB".
  std::string homeText = "#000000";
  std::string homeHighlight = "#3A6EA5";
  std::string homeHighlightText = "#FFFFFF";
  std::string homeBackground = "#FFFFFF";
  // Special folders by CSIDL number, as device paths ("\Windows"). A number left out has no folder.
  std::map<int, std::u16string> specialFolders;
  // Fixed sizes of the two volumes, the base of their free-space figures.
  uint64_t storeSizeKB = 65536;
  uint64_t cardSizeKB = 131072;
  bool cardInserted = true;
  // What the home screen's title bar shows beside the time: the signal strength in bars (0 no
  // signal to kMaxSignalBars) and the battery's charge in percent (0 to 100).
  int signalBars = 4;
  int batteryPercent = 80;
};

inline constexpr int kMaxSignalBars = 5;

// The configuration of the open device.
const Config& Current();

// The screens the phone is built with: 176x220, 240x320 and 320x240.
bool IsSupportedScreen(int width, int height);
// "176x220, 240x320 or 320x240", for messages.
std::string SupportedScreensText();

// A configuration for a new device with the stock special folders.
Config StockConfig(int screenWidth = 240, int screenHeight = 320, uint32_t uiLanguage = 0x0409);

// Whether the folder holds a device (or the remains of one): device.json, registry.db or fs/.
bool HoldsDevice(const std::filesystem::path& folder);

// Writes a new device folder: device.json, an empty registry.db and fs/ with the special folders.
// Fails when the folder already holds a device, unless force is set (then it is replaced, as a
// Replacement does, and only when this process may own it).
bool Create(const std::filesystem::path& folder, const Config& config, bool force,
            std::string* error);

// How a process opens a device. An owner may change it; a device has one owner at a time, and an
// owner's open is refused while another process owns the folder. A reader only reads (the
// registry, as `tsemu reg query` does) and opens a device beside its owner.
enum class Access { Owner, Reader };

// Opens a device folder as this process's device (closing one that was open). Refused with the
// file and what to do when its registry is damaged or empty.
bool Open(const std::filesystem::path& folder, std::string* error, Access access = Access::Owner);
void Close();
bool IsOpen();

// Keeps this process the owner of a device folder for as long as it lives, also while the device
// is closed and opened again (a reboot, a reset), so that no other process comes in between.
class Ownership {
 public:
  // nullptr, with one line that names the owner's process id, while another process owns it.
  static std::unique_ptr<Ownership> Take(const std::filesystem::path& folder, std::string* error);
  ~Ownership();
  Ownership(const Ownership&) = delete;
  Ownership& operator=(const Ownership&) = delete;

 private:
  explicit Ownership(std::filesystem::path folder) : folder_(std::move(folder)) {}
  std::filesystem::path folder_;
};

// A new device built in a sibling folder beside the device folder (which need not exist yet) and
// put in its place only when it is whole: until Commit the old device is as it was, and a
// replacement dropped uncommitted, or cut short by a crash, leaves nothing of itself. This
// process owns the folder from Begin to the end of the replacement.
class Replacement {
 public:
  // Takes ownership of folder and writes a new, empty device (as Create does) beside it.
  static std::unique_ptr<Replacement> Begin(const std::filesystem::path& folder,
                                            const Config& config, std::string* error);
  ~Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  // Where the new device is built: open it there to fill it.
  const std::filesystem::path& Building() const { return building_; }
  // Puts the new device in place of the old one in one step and removes the old one; what else
  // the folder held stays in it. Closes the device if this process has it open.
  bool Commit(std::string* error);

 private:
  Replacement(std::filesystem::path folder, std::filesystem::path building, bool madeFolder)
      : folder_(std::move(folder)), building_(std::move(building)), madeFolder_(madeFolder) {}
  std::filesystem::path folder_;
  std::filesystem::path building_;
  bool madeFolder_;  // the folder did not exist before Begin
  bool committed_ = false;
};

const std::filesystem::path& Folder();
// Makes config the current configuration and writes it to device.json. A change of cardInserted
// takes the card out or puts it back, as SetCardInserted does.
bool SaveConfig(const Config& config);

// The host path of a device path ("\Windows\calc.exe"). Each existing name is matched without
// regard to case; names that do not exist yet are kept as given. Refused (nullopt) when the path
// is longer than 259 characters, is not absolute on the device, or would leave fs/.
std::optional<std::filesystem::path> HostPath(std::u16string_view devicePath);
// The device path of a host path under fs/; nullopt when it lies outside.
std::optional<std::u16string> DevicePath(const std::filesystem::path& hostPath);

// Takes the storage card out or puts it back.
bool SetCardInserted(bool inserted);

// Copies the open device to the new folder `to`, as it stands: its configuration, files, storage
// card and clock, and its registry as SQLite copies it. Left out is what only a running device
// holds: its owner's lock, its programs' mutexes and saves under way. The caller keeps the device
// still meanwhile.
bool CopyTo(const std::filesystem::path& to, std::string* error);

}  // namespace platform::device
