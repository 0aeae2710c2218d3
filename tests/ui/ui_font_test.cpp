// The interface fonts are made once per module, so this check has a process of its own.
#include "ui/ui_font.h"

#include <gtest/gtest.h>

#include "platform/host/device.h"
#include "support/temp_device.h"

namespace ts {
namespace {

using platform::graphics::FontDescription;
using platform::graphics::kWeightBold;

platform::device::Config LevelTwoDevice() {
  platform::device::Config config = platform::device::StockConfig(240, 320);
  config.osMajor = 5;
  config.osMinor = 1;
  return config;
}

TEST(UiFontTest, BothFontsAreMadeOnceForTheScreenAndThePlatform) {
  tstest::TempDevice device(LevelTwoDevice());
  const auto& normal = GetUiFont(false);
  const auto& bold = GetUiFont(true);
  EXPECT_EQ(normal.Description(), (FontDescription{u"Segoe Condensed", 19, 0}));
  EXPECT_EQ(bold.Description(), (FontDescription{u"Segoe Condensed", 19, kWeightBold}));
  EXPECT_EQ(&GetUiFont(false), &normal);
  EXPECT_EQ(&GetUiFont(true), &bold);
}

}  // namespace
}  // namespace ts
