/*
 * Checks the registry through real keys on a temporary device, from single values up to several
 * processes sharing one store. A test usually makes keys with CreateKey, writes through the
 * handle, then reads back through that handle, a second one, or a device closed and opened again
 * on the same folder. The registry works only while this process has the device open, so a test
 * that closes it must reopen it before checking what was stored. The tests with child processes
 * report through exit codes, and the parent then looks at the store itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/platform/child_process.h"
#include "platform/host/device.h"
#include "platform/host/registry.h"
#include "platform/registry.h"
#include "support/temp_device.h"

namespace {

namespace registry = platform::registry;
using registry::Root;
using registry::Status;
using registry::Type;

// gtest builds a new fixture, and with it a new TempDevice, for each test, so a test has to create
// every key it expects to find.
class Registry : public ::testing::Test {
 protected:
  // Create also opens a key that is already there and leaves its values alone. Tests rely on this
  // to get a second handle: after a batch, CreateKey(u"Software\\Old") still finds kept = 1.
  registry::Key CreateKey(std::u16string_view path, Root root = Root::CurrentUser) {
    auto key = registry::Key::Create(root, path);
    EXPECT_TRUE(key);
    return std::move(*key);
  }

  // Being a fixture member, it outlives the key handles in a test body, and its folder is where a
  // Close and Open pair returns to the same data.
  tstest::TempDevice device_;
};

TEST_F(Registry, ValuesKeepTheirTypeAndSize) {
  auto key = CreateKey(u"\\Software\\Tamsel\\Shortcut\\ClickCount");
  ASSERT_EQ(key.SetDword(u"count", 0x12345678), Status::Ok);
  ASSERT_EQ(key.SetString(u"name", u"Hi\u00E4"), Status::Ok);
  ASSERT_EQ(key.Set(u"blob", {Type::Binary, {1, 2, 3}}), Status::Ok);
  ASSERT_EQ(key.Set(u"empty", {Type::Binary, {}}), Status::Ok);
  ASSERT_EQ(key.SetString(u"", u"default value"), Status::Ok);

  // The raw bytes are little-endian: 0x12345678 is stored as 78 56 34 12. A string is UTF-16 with
  // its terminator, so the three characters of the name take 8 bytes. An empty binary value is
  // still a value and must be found.
  const std::pair<std::u16string_view, registry::Value> expected[] = {
      {u"count", {Type::Dword, {0x78, 0x56, 0x34, 0x12}}},
      {u"name", {Type::Sz, {'H', 0, 'i', 0, 0xE4, 0, 0, 0}}},
      {u"blob", {Type::Binary, {1, 2, 3}}},
      {u"empty", {Type::Binary, {}}},
  };
  for (const auto& [name, value] : expected) {
    // Made anew on each pass, so bytes left from the previous value cannot satisfy the comparison.
    registry::Value read;
    ASSERT_EQ(key.Query(name, read), Status::Ok);
    EXPECT_EQ(read.type, value.type);
    EXPECT_EQ(read.data, value.data);
  }
  // The value was written as "count"; asking for "COUNT" must reach it too.
  uint32_t count = 0;
  EXPECT_EQ(key.GetDword(u"COUNT", count), Status::Ok);
  EXPECT_EQ(count, 0x12345678u);
  // An empty name addresses the key's default value.
  std::u16string text;
  EXPECT_EQ(key.GetString(u"", text), Status::Ok);
  EXPECT_EQ(text, u"default value");
}

TEST_F(Registry, QueriesReportMissingTooLargeAndMistypedValues) {
  auto key = CreateKey(u"Software\\Test");
  ASSERT_EQ(key.SetString(u"text", u"Hi"), Status::Ok);  // 6 bytes with the terminator
  ASSERT_EQ(key.SetDword(u"number", 7), Status::Ok);

  // Filled beforehand with a type and a byte that the query would replace, so an untouched result
  // can be told from an empty one.
  registry::Value value{Type::Binary, {9}};
  // The limit is in bytes and inclusive: 5 is one short of the 6 stored, while 6 is just enough.
  EXPECT_EQ(key.Query(u"text", value, 5), Status::MoreData);
  EXPECT_EQ(value.type, Type::Binary);  // nothing returned
  EXPECT_EQ(value.data, std::vector<uint8_t>{9});
  EXPECT_EQ(key.Query(u"text", value, 6), Status::Ok);
  EXPECT_EQ(value.data.size(), 6u);
  EXPECT_EQ(key.Query(u"missing", value), Status::NotFound);

  uint32_t number = 42;
  EXPECT_EQ(key.GetDword(u"text", number), Status::TypeMismatch);
  EXPECT_EQ(number, 42u);
  EXPECT_EQ(key.GetDword(u"missing", number), Status::NotFound);
  // Set takes a Dword of two bytes as it is; the size is checked on reading, where GetDword wants
  // all four and reports a mismatch.
  ASSERT_EQ(key.Set(u"short", {Type::Dword, {1, 2}}), Status::Ok);
  EXPECT_EQ(key.GetDword(u"short", number), Status::TypeMismatch);
  std::u16string text = u"kept";
  EXPECT_EQ(key.GetString(u"number", text), Status::TypeMismatch);
  EXPECT_EQ(text, u"kept");
}

TEST_F(Registry, NamesMatchWithoutRegardToCaseAndKeepTheirSpelling) {
  auto key = CreateKey(u"\\Software\\Tamsel\\");
  ASSERT_EQ(key.SetDword(u"ClickDays", 1), Status::Ok);
  // Differs from the created path in case, in the doubled separator and in having no backslash at
  // either end, yet must lead to the same key.
  auto same = registry::Key::Open(Root::CurrentUser, u"SOFTWARE\\\\tamsel");
  ASSERT_TRUE(same);
  ASSERT_EQ(same->SetDword(u"CLICKDAYS", 2), Status::Ok);
  uint32_t days = 0;
  EXPECT_EQ(key.GetDword(u"clickdays", days), Status::Ok);
  EXPECT_EQ(days, 2u);
  // One entry, not two: the second write replaced the first, and the value's name took the
  // spelling of the latest write.
  EXPECT_EQ(key.ValueNames(), std::vector<std::u16string>{u"CLICKDAYS"});

  // Keys behave the other way round from values: the first creation fixes the spelling. "Tamsel"
  // and "Shortcut" stay as they were first written although later paths say "tamsel" and
  // "SHORTCUT".
  CreateKey(u"software\\tamsel\\Shortcut");
  CreateKey(u"Software\\Tamsel\\SHORTCUT\\ClickCount");
  auto software = registry::Key::Open(Root::CurrentUser, u"Software");
  ASSERT_TRUE(software);
  EXPECT_EQ(software->SubKeys(), std::vector<std::u16string>{u"Tamsel"});
  EXPECT_EQ(same->SubKeys(), std::vector<std::u16string>{u"Shortcut"});
}

TEST_F(Registry, RootsAreSeparateTrees) {
  CreateKey(u"Software\\Only Here", Root::LocalMachine).SetDword(u"v", 1);
  EXPECT_FALSE(registry::Key::Open(Root::CurrentUser, u"Software\\Only Here"));
  EXPECT_FALSE(registry::Key::Open(Root::ClassesRoot, u"Software\\Only Here"));
  EXPECT_TRUE(registry::Key::Open(Root::LocalMachine, u"\\software\\only here"));
}

TEST_F(Registry, DeleteKeyRemovesTheWholeSubtree) {
  // Creating the deepest key also makes the ones above it, so the delete below has several levels
  // to remove.
  CreateKey(u"CLSID\\{1}\\InprocServer32\\Deep", Root::ClassesRoot).SetDword(u"deep", 1);
  auto clsid = CreateKey(u"CLSID\\{1}", Root::ClassesRoot);
  ASSERT_EQ(clsid.SetString(u"", u"TamselShortcut Plugin"), Status::Ok);
  // A sibling under the same parent, which the delete must leave in place.
  CreateKey(u"CLSID\\{2}", Root::ClassesRoot);

  EXPECT_EQ(registry::DeleteKey(Root::ClassesRoot, u"clsid\\{1}"), Status::Ok);
  EXPECT_FALSE(registry::Key::Open(Root::ClassesRoot, u"CLSID\\{1}"));
  EXPECT_FALSE(registry::Key::Open(Root::ClassesRoot, u"CLSID\\{1}\\InprocServer32\\Deep"));
  EXPECT_TRUE(registry::Key::Open(Root::ClassesRoot, u"CLSID\\{2}"));
  // A handle to the deleted key no longer reaches anything.
  std::u16string text;
  EXPECT_EQ(clsid.GetString(u"", text), Status::NotFound);
  // Writing through the stale handle must fail and not bring the deleted key back.
  EXPECT_EQ(clsid.SetDword(u"orphan", 1), Status::Failed);

  EXPECT_EQ(registry::DeleteKey(Root::ClassesRoot, u"CLSID\\{1}"), Status::NotFound);
  EXPECT_EQ(registry::DeleteKey(Root::ClassesRoot, u"Never\\Was"), Status::NotFound);
  // A path of separators alone names the root itself, which cannot be deleted; that is Failed, not
  // NotFound.
  EXPECT_EQ(registry::DeleteKey(Root::ClassesRoot, u"\\"), Status::Failed);
}

TEST_F(Registry, DeleteValueReportsAMissingValue) {
  auto key = CreateKey(u"Software\\Test");
  ASSERT_EQ(key.SetDword(u"v", 1), Status::Ok);
  EXPECT_EQ(key.DeleteValue(u"V"), Status::Ok);
  EXPECT_EQ(key.DeleteValue(u"v"), Status::NotFound);
  EXPECT_TRUE(key.ValueNames().empty());
}

TEST_F(Registry, ABatchWritesItsValuesIntoKeysItCreates) {
  CreateKey(u"Software\\Old").SetDword(u"kept", 1);
  // Entries apply in order, so the later of two writes to one value wins: count goes from 3 to 4
  // although key and name are spelled differently. The batch creates missing keys, and "kept",
  // which it doesn't mention, must survive.
  const registry::ValueWrite writes[] = {
      registry::ValueWrite::Dword(u"Software\\Old", u"count", 3),
      registry::ValueWrite::Dword(u"\\Software\\New\\Times", u"count", 0xFFFFFFFF),
      {u"software\\old", u"COUNT", {Type::Dword, {4, 0, 0, 0}}},  // the same value again, later
      {u"Software\\New", u"name", {Type::Sz, {'A', 0, 0, 0}}},
  };
  ASSERT_EQ(registry::SetValues(Root::CurrentUser, writes), Status::Ok);

  uint32_t number = 0;
  EXPECT_EQ(CreateKey(u"Software\\Old").GetDword(u"count", number), Status::Ok);
  EXPECT_EQ(number, 4u);
  EXPECT_EQ(CreateKey(u"Software\\Old").GetDword(u"kept", number), Status::Ok);
  EXPECT_EQ(number, 1u);
  EXPECT_EQ(CreateKey(u"Software\\New\\Times").GetDword(u"count", number), Status::Ok);
  EXPECT_EQ(number, 0xFFFFFFFFu);
  std::u16string name;
  EXPECT_EQ(CreateKey(u"Software\\New").GetString(u"name", name), Status::Ok);
  EXPECT_EQ(name, u"A");
}

TEST_F(Registry, ABatchWritesNothingWhenTheStoreIsClosed) {
  platform::device::Close();
  const registry::ValueWrite writes[] = {registry::ValueWrite::Dword(u"Software\\T", u"n", 1)};
  EXPECT_EQ(registry::SetValues(Root::CurrentUser, writes), Status::Failed);
  // Reopened because a key cannot be looked up in a closed store; the look also shows that the
  // failed batch was not held back and written later.
  ASSERT_TRUE(platform::device::Open(device_.folder(), nullptr));
  EXPECT_FALSE(registry::Key::Open(Root::CurrentUser, u"Software\\T"));
}

TEST_F(Registry, WritesOutliveTheConnection) {
  CreateKey(u"Software\\Test").SetDword(u"kept", 5);
  platform::device::Close();
  ASSERT_TRUE(platform::device::Open(device_.folder(), nullptr));
  uint32_t kept = 0;
  EXPECT_EQ(CreateKey(u"Software\\Test").GetDword(u"kept", kept), Status::Ok);
  EXPECT_EQ(kept, 5u);
}

// This process reads, as `tsemu reg query` does, beside the device's owner.
TEST_F(Registry, AValueWrittenByAnotherProcessIsRead) {
  const auto folder = device_.folder();
  // The parent turns into a reader before the child starts, so the only write in this test comes
  // from the child's own connection.
  ASSERT_TRUE(platform::device::Open(folder, nullptr, platform::device::Access::Reader));
  // The child returns 2 when the device does not open, 1 when the key or the write fails, and 0 on
  // success.
  const int result = tstest::RunInChild([&] {
    if (!platform::device::Open(folder, nullptr)) return 2;
    auto key = registry::Key::Create(Root::CurrentUser, u"Software\\Tamsel\\Shortcut\\ClickCount");
    // The backslashes belong to the value's name here; they are not split into keys as they are in
    // a path.
    return key && key->SetDword(u"\\Windows\\calc.exe", 3) == Status::Ok ? 0 : 1;
  });
  ASSERT_EQ(result, 0);
  auto key = registry::Key::Open(Root::CurrentUser, u"Software\\Tamsel\\Shortcut\\ClickCount");
  ASSERT_TRUE(key);
  uint32_t count = 0;
  EXPECT_EQ(key->GetDword(u"\\Windows\\calc.exe", count), Status::Ok);
  EXPECT_EQ(count, 3u);
}

// A forked child must not write through its parent's connection (SQLite forbids using one across
// fork); until it opens the device itself, the registry refuses it.
TEST_F(Registry, AForkedChildUsesOnlyAConnectionOfItsOwn) {
  // The result is turned round: 1 means that the child managed to create the key, so 0 is the
  // wanted refusal.
  const int result = tstest::RunInChild(
      [] { return registry::Key::Create(Root::CurrentUser, u"Software\\FromChild") ? 1 : 0; });
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(registry::Key::Open(Root::CurrentUser, u"Software\\FromChild"));
  // The parent's own connection must still work after the fork.
  EXPECT_TRUE(registry::Key::Create(Root::CurrentUser, u"Software\\FromParent"));
}

// The owner writes while another process reads the same key all the while: every read answers
// (none meets the writer's lock as a failure) and every write arrives.
TEST_F(Registry, AReaderBesideTheWritingOwnerNeverFailsAndLosesNothing) {
  constexpr int kWrites = 200;
  const auto folder = device_.folder();
  // Closed before either child starts, so that neither inherits an open connection and each opens
  // its own.
  platform::device::Close();
  const pid_t owner = tstest::StartChild([&folder] {
    if (!platform::device::Open(folder, nullptr)) return 2;
    for (int i = 0; i < kWrites; ++i) {
      auto key = registry::Key::Create(Root::CurrentUser, u"Software\\Shared");
      if (!key) return 1;
      // The names run from a0 to a199, all different, so the number of values equals the number of
      // writes that have arrived.
      std::u16string name(1, u'a');
      for (char c : std::to_string(i)) name += static_cast<char16_t>(c);
      if (key->SetDword(name, static_cast<uint32_t>(i)) != Status::Ok) return 1;
    }
    return 0;
  });
  const pid_t reader = tstest::StartChild([&folder] {
    if (!platform::device::Open(folder, nullptr, platform::device::Access::Reader)) return 2;
    // A time limit ends the reader with 3 if the writes stop coming; without it the loop would
    // wait for value 200 forever.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (size_t seen = 0; seen < kWrites;) {
      if (std::chrono::steady_clock::now() > giveUp) return 3;
      auto key = registry::Key::Open(Root::CurrentUser, u"Software\\Shared");
      // The owner may not have created the key yet. The next pass checks the deadline again before
      // trying.
      if (!key) continue;
      const size_t now = key->ValueNames().size();
      if (now < seen) return 1;  // a write that was seen is never lost again
      seen = now;
    }
    return 0;
  });
  EXPECT_EQ(tstest::WaitForChild(owner), 0);
  EXPECT_EQ(tstest::WaitForChild(reader), 0);

  // Opened only after both children have ended, so the final count is read through a new
  // connection with no writer left.
  ASSERT_TRUE(platform::device::Open(folder, nullptr));
  auto shared = registry::Key::Open(Root::CurrentUser, u"Software\\Shared");
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->ValueNames().size(), static_cast<size_t>(kWrites));
  uint32_t last = 0;
  EXPECT_EQ(shared->GetDword(u"a199", last), Status::Ok);
  EXPECT_EQ(last, 199u);
}

TEST(RegistryRoots, ParseLongAndShortNames) {
  // Names match in any case, and both the long and the short form are known. HKEY_USERS is a real
  // Windows root but not one of the three here, so it gives nullopt, as the empty name does.
  const std::pair<std::u16string_view, std::optional<Root>> cases[] = {
      {u"HKEY_CLASSES_ROOT", Root::ClassesRoot},
      {u"hkcr", Root::ClassesRoot},
      {u"HKEY_CURRENT_USER", Root::CurrentUser},
      {u"HKCU", Root::CurrentUser},
      {u"hkey_local_machine", Root::LocalMachine},
      {u"HKLM", Root::LocalMachine},
      {u"HKEY_USERS", std::nullopt},
      {u"", std::nullopt},
  };
  for (const auto& [name, root] : cases) EXPECT_EQ(registry::ParseRoot(name), root);
}

}  // namespace
