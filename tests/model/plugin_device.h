// A fresh device on which the plugin library's module is known under its installed path, so that
// the home data finds its folder and its string table.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "model/home_data.h"
#include "model/module_handle.h"
#include "platform/files.h"
#include "platform/host/device.h"
#include "platform/host/modules.h"
#include "support/temp_device.h"

extern "C" const unsigned char TsResourceData[];
extern "C" const uint32_t TsResourceSize;

namespace ts {

inline constexpr std::u16string_view kPluginPath = u"\\Program Files\\Tamsel\\TamselShortcut.dll";
inline constexpr std::u16string_view kPluginFolder = u"\\Program Files\\Tamsel";

inline platform::modules::Module* RegisterPlugin(std::u16string_view path = kPluginPath) {
  return platform::modules::RegisterBuiltin(path, {TsResourceData, TsResourceSize});
}

// The device file's bytes; empty when it cannot be read.
inline std::string DeviceFileText(std::u16string_view path) {
  std::string bytes;
  platform::files::ReadFile(path, bytes);
  return bytes;
}

class PluginDeviceTest : public ::testing::Test {
 protected:
  explicit PluginDeviceTest(platform::device::Config config = platform::device::StockConfig())
      : device_(std::move(config)) {
    SetPluginModule(RegisterPlugin());
  }
  ~PluginDeviceTest() override {
    while (HomeData()) ReleaseHomeData();
    SetPluginModule(nullptr);
  }

  // A configuration file beside the plugin library.
  static std::u16string ConfigFile(std::u16string_view name) {
    return std::u16string(kPluginFolder) + u'\\' + std::u16string(name) + u".xml";
  }
  void WriteConfig(std::u16string_view name, std::string_view content) const {
    device_.WriteFile(ConfigFile(name), content);
  }

  tstest::TempDevice device_;
};

}  // namespace ts
