// Installing built modules into a device: where each goes, and the registration of COM servers.
#include "emulator/device/module_installer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/registry.h"
#include "probe_plugin_ids.h"
#include "support/temp_device.h"
#include "tsemu_process.h"

namespace {

// Fills a scratch folder with built files, installs it into a temporary device and checks the
// result through the platform's file and registry calls. The probe library stands in under the
// band's file name, so the registration to look for is under the probe's class id. Its path must
// be the one on the device, not that of the build folder. Files of the band share one folder,
// while a stock program goes to \Windows.
TEST(InstallModules, PutsTheBandsFilesBesideEachOtherAndRegistersItsLibrary) {
  tstest::TempDevice device;
  tstest::ScratchFolder built;
  std::filesystem::copy_file(TS_PROBE_PLUGIN, built.path() / "TamselShortcut.dll");
  std::ofstream(built.path() / "default.xml") << "<tabset/>";
  std::ofstream(built.path() / "calendar.exe") << "a stock program";

  std::vector<std::u16string> installed;
  std::string error;
  ASSERT_TRUE(tsemu::InstallModules(built.path(), installed, error)) << error;

  EXPECT_THAT(installed, testing::UnorderedElementsAre(
                             u"\\Windows\\calendar.exe", u"\\Program Files\\Tamsel\\default.xml",
                             u"\\Program Files\\Tamsel\\TamselShortcut.dll"));
  std::string bytes;
  ASSERT_TRUE(platform::files::ReadFile(u"\\Windows\\calendar.exe", bytes));
  EXPECT_EQ(bytes, "a stock program");
  auto server = platform::registry::Key::Open(platform::registry::Root::ClassesRoot,
                                              u"CLSID\\" PROBE_PLUGIN_CLSID u"\\InprocServer32");
  ASSERT_TRUE(server) << "DllRegisterServer was called";
  std::u16string path;
  server->GetString(u"", path);
  EXPECT_EQ(path, u"\\Program Files\\Tamsel\\TamselShortcut.dll");
}

TEST(InstallModules, InstallsNothingFromAFolderThatIsNotThere) {
  tstest::TempDevice device;
  std::vector<std::u16string> installed;
  std::string error;
  // A missing folder counts as nothing to install, so the call succeeds with an empty list.
  EXPECT_TRUE(tsemu::InstallModules(device.folder() / "no modules", installed, error));
  EXPECT_TRUE(installed.empty());
}

TEST(InstallModules, FailsForALibraryThatIsNoModule) {
  tstest::TempDevice device;
  tstest::ScratchFolder built;
  // The .dll ending makes the installer treat plain text as a library, and loading it fails. The
  // error must name the file, so that the user can tell which one of several was at fault.
  std::ofstream(built.path() / "Broken.dll") << "not a shared object";
  std::vector<std::u16string> installed;
  std::string error;
  EXPECT_FALSE(tsemu::InstallModules(built.path(), installed, error));
  EXPECT_NE(error.find("Broken.dll"), std::string::npos) << error;
}

}  // namespace
