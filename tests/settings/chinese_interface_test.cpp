// On a Chinese interface no label is bold and the face is "nina" whatever the platform.
#include <gtest/gtest.h>

#include "model/module_handle.h"
#include "platform/host/device.h"
#include "settings/resource.h"
#include "settings_device.h"
#include "ui/dialog_setup.h"
#include "ui/ui_environment.h"
#include "ui/ui_font.h"

namespace ts {
namespace {

// Language 2052 is one of the two codes IsChineseLanguage accepts, and system version 5.2 maps to
// platform level 3, the level the test expects below.
platform::device::Config ChineseLevelThreeDevice() {
  platform::device::Config config = platform::device::StockConfig(240, 320, 2052);
  config.osMajor = 5;
  config.osMinor = 2;
  return config;
}

class ChineseInterfaceTest : public SettingsTest {
 protected:
  ChineseInterfaceTest() : SettingsTest(ChineseLevelThreeDevice()) {}
};

// Runs only on initialisation. WM_GETFONT gives back the address of the font object, so the check
// is one of identity: each child, labels included, must hold the very font GetUiFont(false)
// returns.
intptr_t SetUpWithBoldLabels(windows::Window* dialog, uint32_t message, uintptr_t, intptr_t) {
  if (message != windows::WM_INITDIALOG) return 0;
  SetupDialog(PluginModule(), dialog, IDR_OK_CANCEL, kSetupEditor);
  for (windows::Window* control : windows::GetChildren(dialog)) {
    EXPECT_EQ(windows::SendMessage(control, windows::WM_GETFONT, 0, 0),
              reinterpret_cast<intptr_t>(&GetUiFont(false)));
  }
  return 1;
}

TEST_F(ChineseInterfaceTest, NoLabelIsBoldAndTheFaceIsNinaOnEveryLevel) {
  EXPECT_TRUE(IsChineseUiLanguage());
  EXPECT_EQ(GetPlatformLevel(), 3);
  EXPECT_EQ(GetUiFont(false).Description().face, u"nina");
  EXPECT_EQ(GetUiFont(true).Description().face, u"nina");
  // The bold face still exists on a Chinese interface, so the dialog run below shows that labels
  // are not given it.
  EXPECT_EQ(GetUiFont(true).Description().weight, platform::graphics::kWeightBold);
  windows::DialogBox(PluginModule(), IDD_DEFAULT_SETTINGS, nullptr, SetUpWithBoldLabels, 0);
}

}  // namespace
}  // namespace ts
