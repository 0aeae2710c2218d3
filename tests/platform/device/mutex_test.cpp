/*
 * Tests named mutexes that programs on one device share: when a create finds an existing mutex,
 * how long a name lives and which names are accepted. A handle's LastError tells the cases apart,
 * 0 for a new mutex and kErrorAlreadyExists for one found. CreateError probes with a handle that
 * closes on return, so a probe does not keep the name alive. Child processes stand for other
 * programs.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "tests/platform/child_process.h"
#include "platform/host/device.h"
#include "platform/mutex.h"
#include "support/temp_device.h"

namespace {

using platform::mutex::kErrorAlreadyExists;
using platform::mutex::NamedMutex;

constexpr std::u16string_view kName = u"_TSCONFIG_MUTEX_";

// The last error of a fresh create, or -1 when the create failed.
int64_t CreateError(std::u16string_view name) {
  auto mutex = NamedMutex::Create(name);
  return mutex ? static_cast<int64_t>(mutex->LastError()) : -1;
}

class NamedMutexes : public ::testing::Test {
 protected:
  tstest::TempDevice device_;
};

TEST_F(NamedMutexes, SecondCreateFindsTheMutexUntilEveryHandleIsClosed) {
  auto first = NamedMutex::Create(kName);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->LastError(), 0u);
  auto second = NamedMutex::Create(kName);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->LastError(), kErrorAlreadyExists);

  first.reset();
  EXPECT_EQ(CreateError(kName), kErrorAlreadyExists) << "the second handle keeps it alive";
  second.reset();
  EXPECT_EQ(CreateError(kName), 0);
}

TEST_F(NamedMutexes, NamesAreDistinctAndCompareExactly) {
  auto held = NamedMutex::Create(kName);
  ASSERT_TRUE(held);
  EXPECT_EQ(CreateError(u"_tsconfig_mutex_"), 0);
  EXPECT_EQ(CreateError(u"_TSCONFIG_MUTEX"), 0);
  // Text that looks like a path out of a folder must work as a plain name.
  EXPECT_EQ(CreateError(u"..\\..\\registry.db"), 0);
  EXPECT_EQ(CreateError(kName), kErrorAlreadyExists);
}

TEST_F(NamedMutexes, MovedHandleKeepsTheMutex) {
  auto created = NamedMutex::Create(kName);
  ASSERT_TRUE(created);
  std::optional<NamedMutex> moved(std::move(*created));
  // Destroys the moved-from handle, which must not release the mutex that moved now owns.
  created.reset();
  EXPECT_EQ(CreateError(kName), kErrorAlreadyExists);
  moved.reset();
  EXPECT_EQ(CreateError(kName), 0);
}

TEST_F(NamedMutexes, RefusesNamesTheDeviceCannotKeep) {
  EXPECT_EQ(CreateError(u""), -1);
  EXPECT_EQ(CreateError(std::u16string(platform::mutex::kMaxNameLength + 1, u'x')), -1);
  EXPECT_EQ(CreateError(std::u16string(platform::mutex::kMaxNameLength, u'x')), 0);
}

TEST(NamedMutexWithoutDevice, CannotBeCreated) {
  platform::device::Close();
  EXPECT_FALSE(NamedMutex::Create(kName));
}

TEST_F(NamedMutexes, AnotherProgramOnTheDeviceSeesTheMutex) {
  {
    auto held = NamedMutex::Create(kName);
    ASSERT_TRUE(held);
    // The child turns what it sees into its exit code, 0 for the expected result, since
    // expectations in the parent cannot look into another process.
    EXPECT_EQ(tstest::RunInChild([] { return CreateError(kName) == kErrorAlreadyExists ? 0 : 1; }),
              0);
  }
  EXPECT_EQ(tstest::RunInChild([] { return CreateError(kName) == 0 ? 0 : 1; }), 0);
}

TEST_F(NamedMutexes, MutexOfAnotherProgramEndsWithThatProgram) {
  // Child and parent take turns through two pipes: ready reports that the child has made its
  // mutex, quit tells it to end.
  int ready[2], quit[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(quit), 0);
  const pid_t child = tstest::StartChild([&] {
    auto held = NamedMutex::Create(kName);
    const char signal = held && held->LastError() == 0 ? 'y' : 'n';
    // Codes 2 and 3 tell a failed pipe write or read apart from a normal end.
    if (write(ready[1], &signal, 1) != 1) return 2;
    char ignored;
    return read(quit[0], &ignored, 1) == 1 ? 0 : 3;
  });
  char signal = 0;
  // Blocks until the child has tried its create; probing earlier could find no mutex yet.
  ASSERT_EQ(read(ready[0], &signal, 1), 1);
  EXPECT_EQ(signal, 'y');
  EXPECT_EQ(CreateError(kName), kErrorAlreadyExists);

  ASSERT_EQ(write(quit[1], "q", 1), 1);
  // The probe after this needs the child to be gone, or its handle could still hold the name.
  EXPECT_EQ(tstest::WaitForChild(child), 0);
  EXPECT_EQ(CreateError(kName), 0);
  for (int fd : {ready[0], ready[1], quit[0], quit[1]}) close(fd);
}

}  // namespace
