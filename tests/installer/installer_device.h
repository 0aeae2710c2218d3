// A device with the installer's surroundings: scheme files, and modules copied in from the build.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/registry.h"
#include "support/temp_device.h"

namespace ts {

// The installer and the plugin share a folder, which matters because the plugin's path is derived
// from where the installer module lies.
inline constexpr std::u16string_view kInstallerPath = u"\\Program Files\\Tamsel\\TSConfig.exe";
inline constexpr std::u16string_view kPluginPath = u"\\Program Files\\Tamsel\\TamselShortcut.dll";
inline constexpr std::u16string_view kGeneratedPath =
    u"\\Application Data\\Home\\TShortcut.home.xml";

class InstallerDevice : public tstest::TempDevice {
 public:
  using TempDevice::TempDevice;

  void CopyIn(const std::filesystem::path& hostFile, std::u16string_view devicePath) const {
    // The parent folders are created first, since copy_file does not create them. Overwriting lets
    // a test replace a file it placed at the same path earlier.
    const std::filesystem::path target = Host(devicePath);
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(hostFile, target, std::filesystem::copy_options::overwrite_existing);
  }

  // How often the registration probe standing in for the plugin library was registered.
  static uint32_t RegistrationCalls() {
    namespace registry = platform::registry;
    // Stays 0 when the key does not exist, which is the state before the first registration.
    uint32_t calls = 0;
    if (auto key = registry::Key::Open(registry::Root::ClassesRoot, u"RegistrationProbe")) {
      key->GetDword(u"Calls", calls);
    }
    return calls;
  }

  static std::u16string CurrentSchemeValue() {
    namespace registry = platform::registry;
    // The marker tells a value that was never set from one that was set to an empty string.
    std::u16string value = u"<none>";
    if (auto key = registry::Key::Open(registry::Root::CurrentUser, u"ControlPanel\\Home")) {
      key->GetString(u"Scheme", value);
    }
    return value;
  }

  // Returns void because the ASSERT macros leave the function with a plain return. A failure here
  // ends this helper, not the calling test.
  static void SetCurrentScheme(std::u16string_view value) {
    namespace registry = platform::registry;
    auto key = registry::Key::Create(registry::Root::CurrentUser, u"ControlPanel\\Home");
    ASSERT_TRUE(key);
    ASSERT_EQ(key->SetString(u"Scheme", value), registry::Status::Ok);
  }
};

}  // namespace ts
