// The free-space figures that the device keeps against a full walk of its volumes, through every
// kind of change: the device's own writes and removals, the host's writes, removals and renames of
// files and folders (also while the device is closed), and the card taken out and put back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/host/device.h"
#include "platform/text.h"
#include "support/temp_device.h"

namespace {

namespace files = platform::files;
namespace fs = std::filesystem;

// What the files below root take in whole KB, leaving out the folder skip: counted afresh.
uint64_t WalkedKB(const fs::path& root, const fs::path& skip) {
  uint64_t used = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path() == skip) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) used += (it->file_size() + 1023) / 1024;
  }
  return used;
}

uint64_t FreeKB(std::u16string_view path) {
  uint64_t free = ~uint64_t{0};
  EXPECT_TRUE(files::GetFreeSpaceKB(path, free));
  return free;
}

class FreeSpace : public ::testing::Test {
 protected:
  fs::path Root() const { return device_.folder() / "fs"; }
  fs::path Card() const { return Root() / "Storage Card"; }

  void ExpectWalkedFigures(const std::string& step) const {
    const platform::device::Config& config = platform::device::Current();
    EXPECT_EQ(FreeKB(u"\\Windows"), config.storeSizeKB - WalkedKB(Root(), Card())) << step;
    const uint64_t card = config.cardInserted ? config.cardSizeKB - WalkedKB(Card(), {}) : 0;
    EXPECT_EQ(FreeKB(u"\\Storage Card\\Music"), card) << step;
  }

  tstest::TempDevice device_;
};

// Host folders of both volumes that the changes pick from; the card's only while it is in.
const char* const kFolders[] = {"My Documents", "My Documents/Deep/Er", "Windows", "Storage Card",
                                "Storage Card/Music"};

// The device path of a host folder of kFolders and a name in it (none: the folder's own).
std::u16string DevicePathOf(const std::string& folder, const std::string& name) {
  std::u16string path = u"\\";
  path += platform::text::FromUtf8(folder);
  if (!name.empty()) {
    path += u'\\';
    path += platform::text::FromUtf8(name);
  }
  std::replace(path.begin(), path.end(), u'/', u'\\');
  return path;
}

void HostWrite(const fs::path& file, size_t bytes, bool append) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, append ? std::ios::binary | std::ios::app : std::ios::binary)
      << std::string(bytes, 'x');
}

TEST_F(FreeSpace, FollowsEveryChangeAsAFullWalkCountsIt) {
  std::mt19937 random(20270103);
  const auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
  const auto anyFile = [&] {
    const std::string folder = kFolders[pick(std::size(kFolders))];
    std::string name = "f";
    name += std::to_string(pick(12));
    return std::make_pair(folder, name);
  };
  ExpectWalkedFigures("at first");
  for (int step = 0; step < 600; ++step) {
    const auto [folder, name] = anyFile();
    const fs::path host = Root() / folder / name;
    const std::u16string device = DevicePathOf(folder, name);
    const bool cardFolder = folder.starts_with("Storage Card");
    if (cardFolder && !platform::device::Current().cardInserted) {
      ASSERT_TRUE(platform::device::SetCardInserted(true));
      ExpectWalkedFigures("card in");
      continue;
    }
    std::string what;
    std::error_code ec;
    switch (pick(11)) {
      case 0:
        what = "device write";
        files::CreateDirectory(DevicePathOf(folder, ""));
        files::ReplaceFile(device, std::string(pick(5000), 'd'));
        break;
      case 1:
        what = "device removal";
        files::DeleteFile(device);
        break;
      case 2:
        what = "host write";
        HostWrite(host, pick(6000), false);
        break;
      case 3:
        what = "host append";
        HostWrite(host, pick(3000), true);
        break;
      case 4:
        what = "host removal";
        fs::remove(host, ec);
        break;
      case 5: {
        what = "host rename of a file";
        const auto [toFolder, toName] = anyFile();
        if (fs::exists(Root() / toFolder)) fs::rename(host, Root() / toFolder / toName, ec);
        break;
      }
      case 6: {
        what = "a folder with files moved in from outside the device";
        const fs::path outside = device_.folder() / "outside";
        HostWrite(outside / "Inner" / "a", pick(4000), false);
        HostWrite(outside / "b", pick(4000), false);
        fs::rename(outside, Root() / folder / ("Moved" + name), ec);
        fs::remove_all(outside, ec);
        break;
      }
      case 7:
        what = "a folder made by the host with files";
        HostWrite(Root() / folder / ("Made" + name) / "c", pick(4000), false);
        break;
      case 8: {
        what = "host rename or removal of a folder";
        const fs::path made = Root() / folder / ("Made" + name);
        if (pick(2) == 0) {
          fs::rename(made, Root() / "My Documents" / ("Renamed" + name), ec);
        } else {
          fs::remove_all(made, ec);
        }
        break;
      }
      case 9:
        what = "card out";
        ASSERT_TRUE(platform::device::SetCardInserted(false));
        break;
      case 10: {
        what = "host change while the device is closed";
        platform::device::Close();
        HostWrite(host, pick(5000), false);
        fs::remove(Root() / "Windows" / name, ec);
        std::string error;
        ASSERT_TRUE(platform::device::Open(device_.folder(), &error)) << error;
        break;
      }
    }
    ExpectWalkedFigures("step " + std::to_string(step) + ": " + what + " " + folder + "/" + name);
    if (HasFailure()) return;
  }
}

// A replace asks the same figure for its fit check: a file that the host copied in behind the
// device's back leaves that much less room.
TEST_F(FreeSpace, AReplaceFitsWhatTheHostLeft) {
  platform::device::Config config = platform::device::Current();
  config.storeSizeKB -= FreeKB(u"\\") - 100;
  ASSERT_TRUE(platform::device::SaveConfig(config));
  ASSERT_EQ(FreeKB(u"\\"), 100u);
  ASSERT_TRUE(files::ReplaceFile(u"\\My Documents\\a.txt", std::string(60 * 1024, 'a')));
  HostWrite(Root() / "My Documents" / "copied.bin", 30 * 1024, false);
  EXPECT_FALSE(files::ReplaceFile(u"\\My Documents\\b.txt", std::string(20 * 1024, 'b')));
  EXPECT_EQ(files::LastError(), files::kErrorDiskFull);
  EXPECT_TRUE(files::ReplaceFile(u"\\My Documents\\b.txt", std::string(10 * 1024, 'b')));
  EXPECT_EQ(FreeKB(u"\\"), 0u);
}

}  // namespace
