// A device folder has one owner at a time, a process that may change it: another process that
// would change it is refused at once, naming the owner, while a reader may look; the ownership
// ends with its process however it ends. A replacement device is built beside the folder and put
// in place whole, or not at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/platform/child_process.h"
#include "platform/files.h"
#include "platform/host/device.h"
#include "platform/registry.h"
#include "support/small_disk.h"
#include "support/temp_device.h"

namespace {

namespace device = platform::device;
namespace fs = std::filesystem;
using device::Access;

enum Verdict { kOpened = 0, kRefusedNamingTheOwner = 1, kRefusedOtherwise = 2 };

// What a second process meets when it opens the folder while owner owns it (or nobody does).
int OpenInAnotherProcess(const fs::path& folder, Access access, pid_t owner = ::getpid()) {
  return tstest::RunInChild([&] {
    std::string error;
    if (device::Open(folder, &error, access)) return kOpened;
    const bool named = error.ends_with(" is in use by process " + std::to_string(owner) +
                                       ": a device has one owner at a time; end that one first");
    return named ? kRefusedNamingTheOwner : kRefusedOtherwise;
  });
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path SiblingOf(const fs::path& folder) {
  fs::path name(".");
  name += folder.filename();
  name += ".tsemu-new";
  return folder.parent_path() / name;
}

TEST(DeviceOwner, ASecondOwnerIsRefusedNamingTheFirstAndAReaderIsNot) {
  tstest::TempDevice device;  // open here, as its owner
  EXPECT_EQ(OpenInAnotherProcess(device.folder(), Access::Owner), kRefusedNamingTheOwner);
  EXPECT_EQ(OpenInAnotherProcess(device.folder() / "", Access::Owner), kRefusedNamingTheOwner)
      << "another spelling of the same folder";
  EXPECT_EQ(OpenInAnotherProcess(device.folder(), Access::Reader), kOpened);
  device::Close();
  EXPECT_EQ(OpenInAnotherProcess(device.folder(), Access::Owner), kOpened);
}

TEST(DeviceOwner, OwnershipLastsAcrossReopeningAndEndsWithItsProcess) {
  tstest::TempDevice device;
  device::Close();
  std::string error;
  {
    const auto ownership = device::Ownership::Take(device.folder(), &error);
    ASSERT_TRUE(ownership) << error;
    ASSERT_TRUE(device::Open(device.folder(), &error)) << error;
    device::Close();  // as a reboot does
    EXPECT_EQ(OpenInAnotherProcess(device.folder(), Access::Owner), kRefusedNamingTheOwner);
  }
  EXPECT_EQ(OpenInAnotherProcess(device.folder(), Access::Owner), kOpened);

  // An owner killed outright leaves no lock behind.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t owner = tstest::StartChild([&] {
    if (!device::Open(device.folder(), nullptr)) return 1;
    [[maybe_unused]] const auto written = ::write(ready[1], "!", 1);
    ::pause();
    return 0;
  });
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_FALSE(device::Open(device.folder(), &error));
  EXPECT_NE(error.find("in use by process " + std::to_string(owner) + ":"), std::string::npos)
      << error;
  ::kill(owner, SIGKILL);
  tstest::WaitForChild(owner);
  EXPECT_TRUE(device::Open(device.folder(), &error)) << error;
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST(DeviceReplacement, OneDroppedUncommittedLeavesTheOldDeviceAsItWas) {
  tstest::TempDevice device;
  device.WriteFile(u"\\My Documents\\old.txt", "old");
  device::Close();
  std::string error;
  {
    const auto replacement =
        device::Replacement::Begin(device.folder(), device::StockConfig(176, 220), &error);
    ASSERT_TRUE(replacement) << error;
    EXPECT_EQ(replacement->Building().parent_path(), device.folder().parent_path());
    EXPECT_TRUE(device::HoldsDevice(replacement->Building()));
    EXPECT_EQ(OpenInAnotherProcess(device.folder(), Access::Owner), kRefusedNamingTheOwner);
  }
  EXPECT_FALSE(fs::exists(SiblingOf(device.folder())));
  ASSERT_TRUE(device::Open(device.folder(), &error)) << error;
  EXPECT_EQ(device::Current().screenWidth, 240);
  EXPECT_EQ(Read(device.Host(u"\\My Documents\\old.txt")), "old");
}

TEST(DeviceReplacement, ACommitPutsTheWholeNewDeviceInPlaceAndKeepsThePersonsFiles) {
  tstest::TempDevice device;
  device.WriteFile(u"\\My Documents\\old.txt", "old");
  std::ofstream(device.folder() / "notes.txt") << "the person's";
  std::string error;
  {
    const auto replacement =
        device::Replacement::Begin(device.folder(), device::StockConfig(176, 220), &error);
    ASSERT_TRUE(replacement) << error;
    ASSERT_TRUE(device::Open(device.folder(), &error)) << error;
    EXPECT_TRUE(device::HoldsDevice(replacement->Building())) << "a start here keeps it";
    ASSERT_TRUE(device::Open(replacement->Building(), &error)) << error;
    ASSERT_TRUE(platform::files::ReplaceFile(u"\\My Documents\\new.txt", "new"));
    device::Close();
    ASSERT_TRUE(replacement->Commit(&error)) << error;
    EXPECT_EQ(OpenInAnotherProcess(device.folder(), Access::Owner), kRefusedNamingTheOwner)
        << "still owned once the new device is in place";
  }
  EXPECT_FALSE(fs::exists(SiblingOf(device.folder())));
  ASSERT_TRUE(device::Open(device.folder(), &error)) << error;
  EXPECT_EQ(device::Current().screenWidth, 176);
  EXPECT_EQ(Read(device.Host(u"\\My Documents\\new.txt")), "new");
  EXPECT_FALSE(fs::exists(device.Host(u"\\My Documents\\old.txt")));
  EXPECT_EQ(Read(device.folder() / "notes.txt"), "the person's");
}

TEST(DeviceReplacement, OneACrashCutShortIsRemovedWhenTheOwnerStartsAndKeepsThePersonsFiles) {
  tstest::TempDevice device;
  device.WriteFile(u"\\My Documents\\old.txt", "old");
  device::Close();
  // The child ends without running a destructor, as a killed process does.
  ASSERT_EQ(
      tstest::RunInChild([&] {
        return device::Replacement::Begin(device.folder(), device::StockConfig(), nullptr).release()
                   ? 0
                   : 1;
      }),
      0);
  ASSERT_TRUE(fs::exists(SiblingOf(device.folder())));
  // A crash after the swap leaves the old device there with the person's files not yet moved.
  std::ofstream(SiblingOf(device.folder()) / "notes.txt") << "the person's";
  std::string error;
  ASSERT_TRUE(device::Open(device.folder(), &error, Access::Reader)) << error;
  EXPECT_TRUE(fs::exists(SiblingOf(device.folder()))) << "a reader changes nothing";
  ASSERT_TRUE(device::Open(device.folder(), &error)) << error;
  EXPECT_FALSE(fs::exists(SiblingOf(device.folder())));
  EXPECT_EQ(Read(device.Host(u"\\My Documents\\old.txt")), "old");
  EXPECT_EQ(Read(device.folder() / "notes.txt"), "the person's");
}

// On a disk that fills up, neither a new device nor the start of an old one leaves a partial file,
// and both say that the disk is full.
TEST(DeviceReplacement, AFullDiskIsNamedAndLeavesTheOldDeviceAsItWas) {
  tstest::SmallDisk disk(65536);
  if (!disk.mounted()) GTEST_SKIP() << "this machine cannot mount a small tmpfs (needs root)";
  const fs::path folder = disk.path() / "phone";
  std::string error;
  ASSERT_TRUE(device::Create(folder, device::StockConfig(), false, &error)) << error;
  ASSERT_TRUE(device::Open(folder, &error)) << error;
  ASSERT_TRUE(platform::files::ReplaceFile(u"\\My Documents\\old.txt", "old"));
  device::Close();
  const std::string registry = Read(folder / "registry.db");

  ASSERT_TRUE(disk.LeaveFree(8));
  EXPECT_FALSE(device::Create(folder, device::StockConfig(176, 220), true, &error));
  EXPECT_NE(error.find("the disk is full"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(SiblingOf(folder)));

  ASSERT_TRUE(disk.LeaveFree(0));
  EXPECT_FALSE(device::Open(folder, &error));
  EXPECT_NE(error.find(": the disk is full"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(folder / "registry.db-wal"));
  EXPECT_FALSE(fs::exists(folder / "registry.db-shm"));
  EXPECT_EQ(Read(folder / "registry.db"), registry);

  ASSERT_TRUE(disk.LeaveFree(4096));
  ASSERT_TRUE(device::Open(folder, &error)) << error;
  EXPECT_EQ(device::Current().screenWidth, 240);
  EXPECT_EQ(Read(device::HostPath(u"\\My Documents\\old.txt").value()), "old");
  device::Close();
}

}  // namespace
