// What the installer finds on the device before its dialog opens: its paths, the active scheme,
// and the plugin library it registers.
#include <gtest/gtest.h>

#include <string>

#include "installer/current_scheme.h"
#include "installer/installer_paths.h"
#include "installer/plugin_registration.h"
#include "installer_device.h"
#include "platform/host/modules.h"

namespace ts {
namespace {

class InstallerSetup : public ::testing::Test {
 protected:
  InstallerDevice device_;
};

TEST_F(InstallerSetup, PathsComeFromTheProgramsFolderAndTheApplicationDataFolder) {
  // Registers a module under the installer's path without needing a file there, since only the
  // path matters for deriving the others.
  platform::modules::Module* installer = platform::modules::RegisterBuiltin(kInstallerPath, {});
  ASSERT_TRUE(installer);
  const InstallerPaths paths = MakeInstallerPaths(installer);
  EXPECT_EQ(paths.pluginPath, kPluginPath);
  // The folder ends with a backslash, so a file name can be appended directly.
  EXPECT_EQ(paths.homeFolder, u"\\Application Data\\Home\\");
  EXPECT_EQ(paths.generatedSchemePath, kGeneratedPath);
  platform::modules::Free(installer);
}

TEST_F(InstallerSetup, CurrentSchemeIsANonEmptyStringThatFitsAPath) {
  // Filled beforehand to show that a failed read clears the output instead of leaving the old text
  // in it.
  std::u16string path = u"left over";
  EXPECT_FALSE(ReadCurrentScheme(path)) << "no value";
  EXPECT_EQ(path, u"");

  // 259 characters is the longest value accepted. One more is refused as a whole and not
  // shortened, so the path comes back empty.
  const std::u16string longest(259, u'x');
  const struct {
    std::u16string value;
    bool found;
  } cases[] = {
      {u"\\Windows\\stock.home.xml", true},
      {u"", false},
      {longest, true},
      {longest + u'x', false},
  };
  for (const auto& c : cases) {
    InstallerDevice::SetCurrentScheme(c.value);
    path = u"left over";
    EXPECT_EQ(ReadCurrentScheme(path), c.found) << c.value.size();
    EXPECT_EQ(path, c.found ? c.value : u"");
  }

  auto key =
      platform::registry::Key::Create(platform::registry::Root::CurrentUser, u"ControlPanel\\Home");
  ASSERT_TRUE(key);
  // Replaces the string of the last case with a number under the same name, so the value exists
  // but has the wrong type.
  ASSERT_EQ(key->SetDword(u"Scheme", 1), platform::registry::Status::Ok);
  EXPECT_FALSE(ReadCurrentScheme(path)) << "not a string";
}

TEST_F(InstallerSetup, RegistersThePluginLibraryThroughItsExport) {
  device_.CopyIn(TS_REGISTRATION_PROBE, kPluginPath);
  EXPECT_TRUE(RegisterPlugin(kPluginPath));
  EXPECT_EQ(InstallerDevice::RegistrationCalls(), 1u);
  // The library is needed only during the call, so it must no longer be loaded afterwards.
  EXPECT_FALSE(platform::modules::Find(kPluginPath)) << "unloaded again";
}

// The three stages use the same path, each replacing what was there: no file, a file that is no
// module, and a module that loads but lacks the export. The count of 0 at the end covers all
// three.
TEST_F(InstallerSetup, LibraryThatCannotRegisterIsSkipped) {
  EXPECT_FALSE(RegisterPlugin(kPluginPath)) << "missing";
  device_.WriteFile(kPluginPath, "not a module");
  EXPECT_FALSE(RegisterPlugin(kPluginPath));
  device_.CopyIn(TS_MODULE_WITHOUT_REGISTRATION, kPluginPath);
  EXPECT_FALSE(RegisterPlugin(kPluginPath)) << "no DllRegisterServer";
  EXPECT_EQ(InstallerDevice::RegistrationCalls(), 0u);
}

}  // namespace
}  // namespace ts
