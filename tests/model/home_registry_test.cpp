/*
 * Checks that numbers are stored as registry values in keys below one root and read back from
 * there. Each test gets a fresh CHomeRegistry, and two of them also go around it with Key, either
 * to see what was really stored or to plant values of other types.
 */
#include "model/home_registry.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/registry.h"
#include "support/temp_device.h"

namespace ts {
namespace {

using platform::registry::Key;
using platform::registry::Root;
using platform::registry::Status;

constexpr std::u16string_view kRoot = u"\\Software\\Tamsel\\Shortcut\\";

class HomeRegistryTest : public ::testing::Test {
 protected:
  // Declared before store_, so the device is set up before the store is built and outlives it.
  tstest::TempDevice device_;
  CHomeRegistry store_{kRoot};
};

TEST_F(HomeRegistryTest, WritingCreatesTheKeyBelowTheRootAndReadsBack) {
  ASSERT_FALSE(Key::Open(Root::CurrentUser, u"\\Software\\Tamsel\\Shortcut\\ClickCount"));
  ASSERT_TRUE(store_.WriteNumber(u"ClickCount", u"\\Windows\\calc.exe", 0xFFFFFFFE));

  auto key = Key::Open(Root::CurrentUser, u"\\Software\\Tamsel\\Shortcut\\ClickCount");
  ASSERT_TRUE(key);
  uint32_t stored = 0;
  EXPECT_EQ(key->GetDword(u"\\Windows\\calc.exe", stored), Status::Ok);
  EXPECT_EQ(stored, 0xFFFFFFFEu);

  uint32_t number = 0;
  // The value was written as \Windows\calc.exe, so this read also shows that letter case in the
  // name does not matter.
  EXPECT_TRUE(store_.ReadNumber(u"ClickCount", u"\\windows\\CALC.EXE", number));
  EXPECT_EQ(number, 0xFFFFFFFEu);
}

TEST_F(HomeRegistryTest, OnlyNumbersReadAndAnythingElseKeepsTheDestination) {
  auto key = Key::Create(Root::CurrentUser, u"\\Software\\Tamsel\\Shortcut\\ClickDays");
  ASSERT_TRUE(key);
  ASSERT_EQ(key->SetString(u"text", u"7"), Status::Ok);
  // Four bytes, as long as a number, but of type Binary: the type has to decide, not the size.
  ASSERT_EQ(key->Set(u"bytes", {platform::registry::Type::Binary, {1, 0, 0, 0}}), Status::Ok);
  ASSERT_EQ(key->Set(u"long", {platform::registry::Type::Binary, {1, 2, 3, 4, 5, 6, 7, 8}}),
            Status::Ok);

  for (std::u16string_view name : {u"text", u"bytes", u"long", u"missing"}) {
    uint32_t number = 41;
    EXPECT_FALSE(store_.ReadNumber(u"ClickDays", name, number));
    EXPECT_EQ(number, 41u);
  }
}

TEST_F(HomeRegistryTest, KeyPathBeyondTheDeviceLimitIsRefused) {
  // The root has 26 characters, so 233 more make a path of 259, which is accepted, and 234 make
  // 260, which is refused.
  const std::u16string fits(259 - kRoot.size(), u'k');
  const std::u16string tooLong(260 - kRoot.size(), u'k');
  EXPECT_TRUE(store_.WriteNumber(fits, u"v", 1));
  EXPECT_FALSE(store_.OpenKey(tooLong));
  EXPECT_FALSE(store_.WriteNumber(tooLong, u"v", 1));
  uint32_t number = 5;
  EXPECT_FALSE(store_.ReadNumber(tooLong, u"v", number));
  EXPECT_EQ(number, 5u);
}

}  // namespace
}  // namespace ts
