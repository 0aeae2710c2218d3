// Nothing on the host outside the device's fs/ folder is reachable through a device path, however
// the host links into it; and the leftovers of interrupted replacements never surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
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

// Collects the names a search pattern finds, in the finder's order. First already fills data with
// the first match, so the loop stores before it calls Next; a search without a match gives an
// empty list.
std::vector<std::u16string> Listing(std::u16string_view pattern) {
  std::vector<std::u16string> names;
  files::FindData data;
  auto finder = files::Finder::First(pattern, data);
  if (!finder) return names;
  do names.push_back(data.name);
  while (finder->Next(data));
  return names;
}

// Reads through the host's own file system, so the result does not depend on the device layer
// under test. A file that cannot be opened reads as empty.
std::string HostContent(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DeviceBoundary : public ::testing::Test {
 protected:
  void SetUp() override {
    // Lies in the device's folder but beside fs, so it counts as outside although it is close by.
    outside_ = device_.folder() / "outside.txt";
    std::ofstream(outside_) << "host";
    device_.WriteFile(u"\\My Documents\\inside.txt", "device");
    fs::create_directory_symlink("/etc", device_.Host(u"\\Windows\\etc"));
    fs::create_symlink(outside_, device_.Host(u"\\Windows\\outside.txt"));
    // The target does not exist. A write that followed this link would create it, which the tests
    // check for afterwards.
    fs::create_symlink(device_.folder() / "nothing-yet.txt", device_.Host(u"\\Windows\\new.txt"));
    fs::create_symlink(TS_PROBE_MODULE, device_.Host(u"\\Windows\\probe.dll"));
    // A relative target is resolved from the folder that holds the link, so this leads from
    // Windows to My Documents and stays inside the device.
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
    // Replacing and deleting are refused as well, even though either could act on the link itself
    // without touching its target.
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
  // The listing has to agree with the lookups: a link that cannot be opened is left out, while
  // Docs, whose target is inside, is shown.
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
  // The pattern is applied to the names in the link's target folder.
  EXPECT_EQ(Listing(u"\\Windows\\Docs\\*.txt"), std::vector<std::u16string>{u"inside.txt"});
}

// Saves write their temporary files beside device.json, outside fs/: no device listing ever shows
// one, and a start looks for what a crash left in that one folder without walking the device.
TEST(DeviceStart, RemovesTheLeftoversOfInterruptedReplacements) {
  tstest::TempDevice device;
  const fs::path leftovers[] = {device.folder() / ".ts-replace-a1B2c3",
                                device.folder() / ".ts-replace-zzzzzz"};
  for (const fs::path& file : leftovers) std::ofstream(file) << "half";
  // Shares its beginning with the leftovers but has a d where they have a hyphen, so a cleanup
  // that matched too short a prefix would delete it.
  std::ofstream(device.folder() / ".ts-replaced.txt") << "a file of the person";
  device.WriteFile(u"\\Windows\\.ts-replaced.txt", "a file of the user");
  ASSERT_TRUE(files::ReplaceFile(u"\\Windows\\saved.txt", "whole"));
  // The replacement just made leaves no temporary name in the device folder; the user's own file
  // is the single match.
  EXPECT_EQ(Listing(u"\\Windows\\.ts*"), std::vector<std::u16string>{u".ts-replaced.txt"});

  platform::device::Close();
  std::string error;
  // The cleanup happens while the device opens, so the leftovers must be gone once this returns,
  // with the similar names and the saved file untouched.
  ASSERT_TRUE(platform::device::Open(device.folder(), &error)) << error;
  for (const fs::path& file : leftovers) EXPECT_FALSE(fs::exists(file)) << file;
  EXPECT_TRUE(fs::exists(device.folder() / ".ts-replaced.txt"));
  EXPECT_TRUE(fs::exists(device.Host(u"\\Windows\\.ts-replaced.txt")));
  EXPECT_EQ(HostContent(device.Host(u"\\Windows\\saved.txt")), "whole");
}

}  // namespace
