// Nothing on the host outside the device's fs/ folder is reachable through a device path, however
// the host links into it; and the leftovers of interrupted replacements never surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/host/device.h"
#include "platform/modules.h"
#include "platform/streams.h"
#include "platform/text.h"
#include "support/temp_device.h"

namespace {

namespace files = platform::files;
namespace fs = std::filesystem;

std::vector<std::u16string> Listing(std::u16string_view pattern) {
  std::vector<std::u16string> names;
  files::FindData data;
  auto finder = files::Finder::First(pattern, data);
  if (!finder) return names;
  do names.push_back(data.name);
  while (finder->Next(data));
  return names;
}

std::string HostContent(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DeviceBoundary : public ::testing::Test {
 protected:
  void SetUp() override {
    outside_ = device_.folder() / "outside.txt";
    std::ofstream(outside_) << "host";
    device_.WriteFile(u"\\My Documents\\inside.txt", "device");
    fs::create_directory_symlink("/etc", device_.Host(u"\\Windows\\etc"));
    fs::create_symlink(outside_, device_.Host(u"\\Windows\\outside.txt"));
    fs::create_symlink(device_.folder() / "nothing-yet.txt", device_.Host(u"\\Windows\\new.txt"));
    fs::create_symlink(TS_PROBE_MODULE, device_.Host(u"\\Windows\\probe.dll"));
    fs::create_directory_symlink("../My Documents", device_.Host(u"\\Windows\\Docs"));
  }

  tstest::TempDevice device_;
  fs::path outside_;
};

TEST_F(DeviceBoundary, LinksLeadingOutOfTheDeviceAreNotFound) {
  for (std::u16string_view path : {u"\\Windows\\etc", u"\\Windows\\etc\\passwd",
                                   u"\\Windows\\outside.txt", u"\\Windows\\new.txt"}) {
    SCOPED_TRACE(platform::text::ToUtf8(path));
    std::string bytes;
    EXPECT_EQ(files::GetAttributes(path), files::kInvalidAttributes);
    EXPECT_FALSE(files::SetAttributes(path, files::kAttrHidden));
    EXPECT_FALSE(files::ReadFile(path, bytes));
    EXPECT_FALSE(files::ReplaceFile(path, "device"));
    EXPECT_FALSE(files::DeleteFile(path));
    EXPECT_EQ(platform::streams::CreateFileStream(path, platform::streams::FileMode::Read).Get(),
              nullptr);
    EXPECT_EQ(platform::streams::CreateFileStream(path, platform::streams::FileMode::Write).Get(),
              nullptr);
  }
  EXPECT_EQ(platform::modules::Load(u"\\Windows\\probe.dll"), nullptr);
  EXPECT_TRUE(Listing(u"\\Windows\\etc\\*").empty());
  EXPECT_FALSE(files::CreateDirectory(u"\\Windows\\etc\\made-by-device"));
  // The host's files are as they were, and nothing was made through the dangling link.
  EXPECT_EQ(HostContent(outside_), "host");
  EXPECT_FALSE(fs::exists(device_.folder() / "nothing-yet.txt"));
  EXPECT_FALSE(fs::exists("/etc/made-by-device"));
}

TEST_F(DeviceBoundary, ListingsShowOnlyWhatCanBeOpened) {
  const std::vector<std::u16string> names = Listing(u"\\Windows\\*");
  EXPECT_NE(std::find(names.begin(), names.end(), u"Docs"), names.end());
  for (std::u16string_view escaping : {u"etc", u"outside.txt", u"new.txt", u"probe.dll"}) {
    EXPECT_EQ(std::find(names.begin(), names.end(), escaping), names.end())
        << platform::text::ToUtf8(escaping);
  }
}

TEST_F(DeviceBoundary, LinksWithinTheDeviceStillWork) {
  std::string bytes;
  ASSERT_TRUE(files::ReadFile(u"\\Windows\\Docs\\inside.txt", bytes));
  EXPECT_EQ(bytes, "device");
  EXPECT_EQ(Listing(u"\\Windows\\Docs\\*.txt"), std::vector<std::u16string>{u"inside.txt"});
}

// Host names that no device name can be: characters the device keeps out of names, and bytes
// that are no UTF-8 text. "back\slash.txt" read as a device path would be slash.txt of "back".
class HostNames : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = device_.Host(u"\\My Documents");
    for (const char* name :
         {"a:b.txt", "star*.txt", "what?.txt", "quote\".txt", "lt<.txt", "gt>.txt", "pipe|.txt",
          "tab\t.txt", "new\nline.txt", "back\\slash.txt", "caf\xE9.txt", "caf\xEF\xBF\xBD.txt",
          "caf\xC3\xA9.txt", "plain.txt"}) {
      std::ofstream(folder_ / name) << name;
    }
    fs::create_directory(folder_ / "back");
    std::ofstream(folder_ / "back" / "slash.txt") << "the folder's own";
  }

  tstest::TempDevice device_;
  fs::path folder_;
};

TEST_F(HostNames, ThatTheDeviceCannotHoldAreLeftOutOfListings) {
  EXPECT_EQ(Listing(u"\\My Documents\\*.txt"),
            (std::vector<std::u16string>{u"caf\u00E9.txt", u"caf\uFFFD.txt", u"plain.txt"}));
  EXPECT_EQ(Listing(u"\\My Documents\\*sl*"), std::vector<std::u16string>{});
}

TEST_F(HostNames, NoDevicePathReachesAnotherHostFile) {
  // Each device path reads the file it names, or nothing.
  const std::pair<std::u16string_view, const char*> reads[] = {
      {u"\\My Documents\\back\\slash.txt", "the folder's own"},
      {u"\\My Documents\\caf\uFFFD.txt", "caf\xEF\xBF\xBD.txt"},
      {u"\\My Documents\\CAF\u00C9.TXT", "caf\xC3\xA9.txt"},
      {u"\\My Documents\\caf\xD800.txt", nullptr},
      {u"\\My Documents\\caf\xDC00.txt", nullptr},
  };
  for (const auto& [path, content] : reads) {
    SCOPED_TRACE(platform::text::ToUtf8(path));
    std::string bytes;
    EXPECT_EQ(files::ReadFile(path, bytes), content != nullptr);
    if (content) {
      EXPECT_EQ(bytes, content);
    }
  }
  // A device that writes the name of an unreadable host file makes a file of its own.
  fs::remove(folder_ / "caf\xEF\xBF\xBD.txt");
  ASSERT_TRUE(files::ReplaceFile(u"\\My Documents\\CAF\uFFFD.TXT", "device"));
  EXPECT_EQ(HostContent(folder_ / "caf\xE9.txt"), "caf\xE9.txt");
  EXPECT_EQ(HostContent(folder_ / "CAF\xEF\xBF\xBD.TXT"), "device");
  EXPECT_EQ(platform::device::DevicePath(folder_ / "back\\slash.txt"), std::nullopt);
  EXPECT_EQ(platform::device::DevicePath(folder_ / "caf\xE9.txt"), std::nullopt);
}

TEST_F(HostNames, LongerThanAPathCanHoldAreLeftOut) {
  const std::string deep = "My Documents/" + std::string(200, 'd');
  fs::create_directories(device_.folder() / "fs" / deep);
  const std::u16string folder = u"\\My Documents\\" + std::u16string(200, u'd');
  // The folder's path (214 characters), "\" and the name: at most 259.
  std::ofstream(device_.folder() / "fs" / deep / std::string(44, 'n')) << "fits";
  std::ofstream(device_.folder() / "fs" / deep / std::string(45, 'o')) << "too long";
  EXPECT_EQ(Listing(folder + u"\\*"), std::vector<std::u16string>{std::u16string(44, u'n')});
}

// Saves write their temporary files beside device.json, outside fs/: no device listing ever shows
// one, and a start looks for what a crash left in that one folder without walking the device.
TEST(DeviceStart, RemovesTheLeftoversOfInterruptedReplacements) {
  tstest::TempDevice device;
  const fs::path leftovers[] = {device.folder() / ".ts-replace-a1B2c3",
                                device.folder() / ".ts-replace-zzzzzz"};
  for (const fs::path& file : leftovers) std::ofstream(file) << "half";
  std::ofstream(device.folder() / ".ts-replaced.txt") << "a file of the person";
  device.WriteFile(u"\\Windows\\.ts-replaced.txt", "a file of the user");
  ASSERT_TRUE(files::ReplaceFile(u"\\Windows\\saved.txt", "whole"));
  EXPECT_EQ(Listing(u"\\Windows\\.ts*"), std::vector<std::u16string>{u".ts-replaced.txt"});

  platform::device::Close();
  std::string error;
  ASSERT_TRUE(platform::device::Open(device.folder(), &error)) << error;
  for (const fs::path& file : leftovers) EXPECT_FALSE(fs::exists(file)) << file;
  EXPECT_TRUE(fs::exists(device.folder() / ".ts-replaced.txt"));
  EXPECT_TRUE(fs::exists(device.Host(u"\\Windows\\.ts-replaced.txt")));
  EXPECT_EQ(HostContent(device.Host(u"\\Windows\\saved.txt")), "whole");
}

}  // namespace
