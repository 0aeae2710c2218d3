/*
 * Tests a simulated device that lives in a host folder: how device paths map to host paths under
 * fs and back, how a device is created, and how it is opened from device.json and registry.db. A
 * TempDevice supplies the folder and an open device. Which device is open is shared by the whole
 * process, and free functions such as HostPath, GetAttributes and Current work on it. A test that
 * rewrites device.json or registry.db therefore closes the device first and opens it again to see
 * the effect.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files.h"
#include "platform/host/device.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "platform/text.h"
#include "support/temp_device.h"

namespace {

namespace device = platform::device;
namespace fs = std::filesystem;

// Writes straight to the host, past the device path layer, so that a test decides the exact
// spelling and bytes of a name. The stream is a temporary that closes at the end of its statement,
// so the content is written out before the function returns.
void WriteHostFile(const fs::path& path, std::string_view content = "x") {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

class DevicePaths : public ::testing::Test {
 protected:
  tstest::TempDevice device_;
  // Initialised from device_, so it must stay declared after it: members are built in declaration
  // order.
  fs::path root_ = device_.folder() / "fs";
};

TEST_F(DevicePaths, MapUnderTheFileSystemFolder) {
  const std::pair<std::u16string, fs::path> cases[] = {
      {u"\\", root_},
      {u"\\Windows", root_ / "Windows"},
      {u"\\Windows\\", root_ / "Windows"},
      {u"\\Program Files\\Tamsel\\TamselShortcut.dll",
       root_ / "Program Files" / "Tamsel" / "TamselShortcut.dll"},
      {u"\\Windows\\a b.c.d", root_ / "Windows" / "a b.c.d"},
  };
  for (const auto& [devicePath, host] : cases) EXPECT_EQ(device::HostPath(devicePath), host);
}

TEST_F(DevicePaths, RefuseWhatTheDeviceWouldNotAccept) {
  // One backslash and 258 letters make 259 characters, the longest path accepted; the refused list
  // adds one letter to reach 260.
  const std::u16string longest = u"\\" + std::u16string(258, u'a');
  EXPECT_TRUE(device::HostPath(longest));
  // The refused forms are empty, relative and overlong paths, dot names, drive letters, forward
  // slashes, empty components as in \\server, wildcards and the pipe sign. One trailing backslash
  // is fine, but two leave an empty component. The path with an embedded null passes its length of
  // 9 explicitly, since a plain literal would end at the null and test \Win instead.
  const std::u16string refused[] = {
      u"",
      u"Windows\\calc.exe",
      longest + u"a",
      u"\\Windows\\..\\..\\registry.db",
      u"\\..",
      u"\\.\\Windows",
      u"\\Windows\\.",
      u"C:\\Windows",
      u"\\C:\\Windows",
      u"/etc/passwd",
      u"\\Windows/calc.exe",
      u"\\\\?\\C:\\Windows",
      u"\\\\server\\share",
      u"\\\\",
      u"\\Windows\\\\calc.exe",
      u"\\Windows\\\\",
      std::u16string(u"\\Win\0dows", 9),
      u"\\Windows\\*.lnk",
      u"\\Windows\\a|b",
  };
  for (const auto& path : refused) {
    // Narrowing each UTF-16 unit to a char serves the failure message alone and loses nothing
    // here, as the listed paths are ASCII.
    EXPECT_FALSE(device::HostPath(path)) << std::string(path.begin(), path.end());
  }
}

TEST_F(DevicePaths, FindExistingNamesWithoutRegardToCase) {
  WriteHostFile(root_ / "Windows" / "Calc.EXE");
  WriteHostFile(root_ / "My Documents" / "\xC3\x84rger.txt");          // Ärger.txt
  WriteHostFile(root_ / "My Documents" / "\xD0\x9C\xD0\xB8\xD1\x80");  // Мир
  EXPECT_EQ(device::HostPath(u"\\WINDOWS\\calc.exe"), root_ / "Windows" / "Calc.EXE");
  // The file on the host holds U+00C4 as the UTF-8 bytes C3 84, while the path asks for its lower
  // case, U+00E4. Matching must therefore fold case beyond ASCII; the Cyrillic name checks the
  // same with another script.
  EXPECT_EQ(device::HostPath(u"\\my documents\\\u00E4RGER.TXT"),
            root_ / "My Documents" / "\xC3\x84rger.txt");
  EXPECT_EQ(device::HostPath(u"\\MY DOCUMENTS\\\u043C\u0418\u0420"),
            root_ / "My Documents" / "\xD0\x9C\xD0\xB8\xD1\x80");
  // Names from the first missing one on are kept as given.
  EXPECT_EQ(device::HostPath(u"\\windows\\New Folder\\X.txt"),
            root_ / "Windows" / "New Folder" / "X.txt");
  // The file services resolve names by the same rules, so a path in the wrong case still reaches
  // Calc.EXE instead of giving kInvalidAttributes.
  EXPECT_EQ(platform::files::GetAttributes(u"\\wInDoWs\\CALC.exe"), platform::files::kAttrArchive);
}

// A host that tells case apart can hold both names at once. A caseless match alone would make the
// result depend on which one is met first, so an exact match has to win.
TEST_F(DevicePaths, PreferTheExactSpellingWhenTheHostHasSeveral) {
  WriteHostFile(root_ / "Windows" / "readme.TXT", "upper");
  WriteHostFile(root_ / "Windows" / "readme.txt", "lower");
  EXPECT_EQ(device::HostPath(u"\\Windows\\readme.txt"), root_ / "Windows" / "readme.txt");
  EXPECT_EQ(device::HostPath(u"\\Windows\\readme.TXT"), root_ / "Windows" / "readme.TXT");
}

TEST_F(DevicePaths, DevicePathOfAHostPathUnderTheFileSystemFolderOnly) {
  EXPECT_EQ(device::DevicePath(root_), u"\\");
  EXPECT_EQ(device::DevicePath(root_ / "Windows" / "calc.exe"), u"\\Windows\\calc.exe");
  // Dot names in a host path are resolved before it is compared with the root: Windows/../Program
  // Files stays inside and becomes \Program Files, while root_/../registry.db below climbs out and
  // has no device path.
  EXPECT_EQ(device::DevicePath(root_ / "Windows" / ".." / "Program Files"), u"\\Program Files");
  EXPECT_FALSE(device::DevicePath(device_.folder() / "registry.db"));
  EXPECT_FALSE(device::DevicePath(root_ / ".." / "registry.db"));
  EXPECT_FALSE(device::DevicePath("/etc/passwd"));
}

TEST(DeviceCreate, MakesTheSpecialAndStockFolders) {
  tstest::TempDevice device;
  const auto config = device::StockConfig();
  // Guards the loop below, which would pass without checking anything if the map were empty.
  ASSERT_EQ(config.specialFolders.size(), 14u);
  for (const auto& [csidl, path] : config.specialFolders) {
    EXPECT_EQ(platform::files::GetAttributes(path), platform::files::kAttrDirectory) << csidl;
  }
  for (const auto* path :
       {u"\\Application Data\\Home", u"\\Program Files\\Tamsel", u"\\Storage Card"}) {
    EXPECT_EQ(platform::files::GetAttributes(path), platform::files::kAttrDirectory);
  }
  std::u16string folder;
  // The answer is a device path, not the host folder behind it.
  ASSERT_TRUE(platform::system::GetSpecialFolder(2, folder));
  EXPECT_EQ(folder, u"\\Windows\\Start Menu\\Programs");
}

// Every field goes through device.json and comes back.
TEST(DeviceCreate, KeepsEveryConfigurationField) {
  // The three arguments come back as screenWidth, screenHeight and uiLanguage. Several values,
  // such as icon width 24 and minor version 1, differ from the 32 and 21 that the next test sees
  // for fields left out, so a field lost on the way would show.
  device::Config config = device::StockConfig(320, 240, 0x0407);
  config.iconWidth = 24;
  config.smallIconWidth = 12;
  config.osMajor = 5;
  config.osMinor = 1;
  config.osBuild = 42;
  config.homeText = "#010203";
  config.homeHighlight = "#040506";
  config.homeHighlightText = "#070809";
  config.homeBackground = "#0A0B0C";
  // The maps are compared whole below, so an erased folder must stay erased after reading and not
  // be filled in from defaults. The new entry carries a non-ASCII letter through the JSON text.
  config.specialFolders.erase(13);
  config.specialFolders[36] = u"\\Windows \u00C4";
  config.storeSizeKB = 1000;
  config.cardSizeKB = 2000;
  config.cardInserted = false;
  config.signalBars = 1;
  config.batteryPercent = 33;
  tstest::TempDevice device(config);
  // Closing and opening again makes Current come from the file rather than from the configuration
  // still in memory.
  device::Close();
  ASSERT_TRUE(device::Open(device.folder(), nullptr));
  const device::Config& read = device::Current();
  EXPECT_EQ(read.screenWidth, 320);
  EXPECT_EQ(read.screenHeight, 240);
  EXPECT_EQ(read.iconWidth, 24);
  EXPECT_EQ(read.smallIconWidth, 12);
  EXPECT_EQ(read.uiLanguage, 0x0407u);
  EXPECT_EQ(read.osMajor, 5);
  EXPECT_EQ(read.osMinor, 1);
  EXPECT_EQ(read.osBuild, 42);
  EXPECT_EQ(read.homeText, "#010203");
  EXPECT_EQ(read.homeHighlight, "#040506");
  EXPECT_EQ(read.homeHighlightText, "#070809");
  EXPECT_EQ(read.homeBackground, "#0A0B0C");
  EXPECT_EQ(read.specialFolders, config.specialFolders);
  EXPECT_EQ(read.storeSizeKB, 1000u);
  EXPECT_EQ(read.cardSizeKB, 2000u);
  EXPECT_FALSE(read.cardInserted);
  EXPECT_EQ(read.signalBars, 1);
  EXPECT_EQ(read.batteryPercent, 33);
}

TEST(DeviceOpen, FieldsLeftOutKeepDefaultsAndMissingFoldersDoNotExist) {
  tstest::TempDevice device;
  device::Close();
  // In the raw string the doubled backslash is JSON's escape for one, so folder 36 is \Windows.
  // Giving specialFolders replaces the whole map instead of adding to it, which is why folders 13
  // and 26 are not found below.
  std::ofstream(device.folder() / "device.json")
      << R"({"screenWidth": 176, "screenHeight": 220, "specialFolders": {"36": "\\Windows"}})";
  ASSERT_TRUE(device::Open(device.folder(), nullptr));
  EXPECT_EQ(platform::system::GetMetric(platform::system::Metric::ScreenWidth), 176);
  EXPECT_EQ(platform::system::GetMetric(platform::system::Metric::IconWidth), 32);
  EXPECT_EQ(platform::system::GetMetric(platform::system::Metric::SmallIconWidth), 16);
  EXPECT_EQ(platform::system::UserDefaultUILanguage(), 0x0409u);
  EXPECT_EQ(platform::system::GetVersion().minor, 21);
  std::u16string folder;
  EXPECT_TRUE(platform::system::GetSpecialFolder(36, folder));
  EXPECT_EQ(folder, u"\\Windows");
  EXPECT_FALSE(platform::system::GetSpecialFolder(13, folder));
  EXPECT_FALSE(platform::system::GetSpecialFolder(26, folder));
}

TEST(DeviceOpen, FailsWithAReasonOnAFolderThatHoldsNoDevice) {
  tstest::TempDevice device;
  device::Close();
  std::string error;
  EXPECT_FALSE(device::Open(device.folder() / "fs", &error));
  EXPECT_FALSE(error.empty());
  std::ofstream(device.folder() / "device.json") << "{ not json";
  // Cleared so that the search below sees the reason of this call and not that of the previous
  // one.
  error.clear();
  EXPECT_FALSE(device::Open(device.folder(), &error));
  EXPECT_NE(error.find("device.json"), std::string::npos);
  // A failed Open must leave no device open, not a half-configured one.
  EXPECT_FALSE(device::IsOpen());
  std::ofstream(device.folder() / "device.json") << R"({"screenWidth": "wide"})";
  EXPECT_FALSE(device::Open(device.folder(), nullptr));
  // Figures that a whole-number field cannot hold are refused, not converted.
  for (const char* json :
       {R"({"cardSizeKB": 131E072})", R"({"screenWidth": 2.5})", R"({"screenWidth": 99999999999})",
        R"({"uiLanguage": -1})", R"({"cardSizeKB": 131E915})"}) {
    // The figures fail in different ways: 2.5 has a fraction, -1 is below an unsigned field, and
    // 99999999999 needs more than 32 bits. 131E072 is a finite double far too large for an
    // integer, while 131E915 is beyond the double range itself, about 1.8E308. All must end in the
    // same reason.
    std::ofstream(device.folder() / "device.json") << json;
    error.clear();
    EXPECT_FALSE(device::Open(device.folder(), &error)) << json;
    EXPECT_NE(error.find("whole number"), std::string::npos) << json;
  }
  // The title bar shows no more than five bars and a full battery.
  for (const char* json : {R"({"signalBars": 6})", R"({"batteryPercent": 101})"}) {
    std::ofstream(device.folder() / "device.json") << json;
    error.clear();
    EXPECT_FALSE(device::Open(device.folder(), &error)) << json;
    // Skips the opening brace and quote and takes ten characters of the field name: signalBars in
    // full, batteryPer for the other. The reason has to name the field.
    EXPECT_NE(error.find(std::string(json).substr(2, 10)), std::string::npos) << error;
  }
}

// A registry that SQLite's quick check finds damaged, or an empty file, is never taken for a new
// one: the device is refused with the file and what to do, and the file is left as it was.
TEST(DeviceOpen, RefusesADamagedOrEmptyRegistryByName) {
  tstest::TempDevice device;
  {
    auto key =
        platform::registry::Key::Create(platform::registry::Root::CurrentUser, u"Software\\Kept");
    ASSERT_TRUE(key);
    // Enough values to make the database grow past three pages, so that there is a third page to
    // damage. The enclosing block also releases the key before the device is closed.
    for (uint32_t i = 0; i < 200; ++i) {
      ASSERT_EQ(key->SetDword(platform::text::FromUtf8("value" + std::to_string(i)), i),
                platform::registry::Status::Ok);
    }
  }
  // The file is read as plain bytes next, so the database must be closed: with a write-ahead log,
  // SQLite may keep committed pages outside registry.db until then.
  device::Close();
  const fs::path registry = device.folder() / "registry.db";
  std::string sound;
  {
    std::ifstream in(registry, std::ios::binary);
    sound.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // With pages of 4096 bytes the third one spans bytes 8192 to 12287, so the file must be longer
  // than 12288 for it to be present in full.
  ASSERT_GT(sound.size(), 3u * 4096);
  std::string damagedPage = sound;
  // Replaces 64 bytes with 64 others, from byte 8192 on. The file keeps its length, so the damage
  // can be found by its content alone.
  damagedPage.replace(2 * 4096, 64, 64, '\xFF');  // the third page's header and cell pointers
  struct Case {
    const char* what;
    std::string bytes;
    std::string says;
  };
  // The expected text for the damaged page stops at the opening bracket because the details of the
  // finding follow it.
  for (const Case& c : {Case{"a damaged page", damagedPage, registry.string() + " is damaged ("},
                        Case{"an empty file", "", registry.string() + " is empty"}}) {
    std::ofstream(registry, std::ios::binary | std::ios::trunc) << c.bytes;
    // Opening as Reader must refuse just as Owner does, with the same message.
    for (device::Access access : {device::Access::Owner, device::Access::Reader}) {
      std::string error;
      EXPECT_FALSE(device::Open(device.folder(), &error, access)) << c.what;
      EXPECT_TRUE(error.starts_with(c.says)) << c.what << ": " << error;
      EXPECT_TRUE(error.ends_with("; keep a copy of it, or start the device over with tsemu init " +
                                  device.folder().string() + " --force"))
          << error;
      EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    std::ifstream in(registry, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              c.bytes)
        << c.what << " is left as it was";
    // A log file beside the registry would mean that the refused open had left something behind.
    EXPECT_FALSE(fs::exists(device.folder() / "registry.db-wal")) << c.what;
  }
  // Putting the first bytes back and opening with success shows that the refusals came from the
  // content alone, and that value181 still reads as 181.
  std::ofstream(registry, std::ios::binary | std::ios::trunc) << sound;
  std::string error;
  ASSERT_TRUE(device::Open(device.folder(), &error)) << error;
  uint32_t value = 0;
  EXPECT_EQ(platform::registry::Key::Open(platform::registry::Root::CurrentUser, u"Software\\Kept")
                ->GetDword(u"value181", value),
            platform::registry::Status::Ok);
  EXPECT_EQ(value, 181u);
}

TEST(DeviceCreate, ReplacesAnExistingDeviceOnlyWhenForced) {
  tstest::TempDevice device;
  device.WriteFile(u"\\My Documents\\old.txt", "old");
  std::string error;
  // Without force the call fails and the old file stays readable through the device that is still
  // open.
  EXPECT_FALSE(device::Create(device.folder(), device::StockConfig(), false, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_NE(platform::files::GetAttributes(u"\\My Documents\\old.txt"),
            platform::files::kInvalidAttributes);
  // With force the old contents go. The device is opened anew before the services are asked, and
  // the width of 176 proves that the new configuration is the one in use.
  ASSERT_TRUE(device::Create(device.folder(), device::StockConfig(176, 220), true, &error));
  ASSERT_TRUE(device::Open(device.folder(), &error));
  EXPECT_EQ(platform::files::GetAttributes(u"\\My Documents\\old.txt"),
            platform::files::kInvalidAttributes);
  EXPECT_EQ(device::Current().screenWidth, 176);
}

TEST(DeviceServices, RefuseWorkWhileNoDeviceIsOpen) {
  device::Close();
  EXPECT_FALSE(device::IsOpen());
  EXPECT_FALSE(device::HostPath(u"\\Windows"));
  // Even the root, which is present on an open device, has no attributes now.
  EXPECT_EQ(platform::files::GetAttributes(u"\\"), platform::files::kInvalidAttributes);
}

}  // namespace
