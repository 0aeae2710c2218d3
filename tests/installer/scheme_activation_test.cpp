/*
 * Checks that applying a scheme stores its path as the home screen's current scheme, whatever
 * characters the path contains. The path travels inside an XML document to the configuration
 * manager, and the tests read the result back from the registry. One activation object serves a
 * whole test, because it carries its count of failures from one call to the next.
 */
#include "installer/scheme_activation.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "platform/host/device.h"
#include "platform/registry.h"
#include "support/temp_device.h"

namespace ts {
namespace {

namespace registry = platform::registry;

class ApplyScheme : public ::testing::Test {
 protected:
  static std::u16string HomeValue(std::u16string_view name) {
    // Returned when the key or the value is absent, so that an empty string means the value was
    // cleared.
    std::u16string text = u"<none>";
    if (auto key = registry::Key::Open(registry::Root::CurrentUser, u"ControlPanel\\Home")) {
      key->GetString(name, text);
    }
    return text;
  }

  tstest::TempDevice device_;
  SchemeActivation activation_;
};

TEST_F(ApplyScheme, SetsTheHomeScreensSchemeAndClearsItWithAnEmptyPath) {
  ASSERT_TRUE(activation_.ApplyScheme(u"\\Application Data\\Home\\TShortcut.home.xml"));
  EXPECT_EQ(HomeValue(u"Scheme"), u"\\Application Data\\Home\\TShortcut.home.xml");
  ASSERT_TRUE(activation_.ApplyScheme(u""));
  EXPECT_EQ(HomeValue(u"Scheme"), u"");
}

TEST_F(ApplyScheme, NoFolderNameChangesTheDocument) {
  // These folder names contain quotes and markup that would end the attribute or add a second
  // parameter if they were inserted unescaped. The value Other would then appear in the registry.
  for (std::u16string_view path : {u"\\x\" translation=\"bogus\\s.home.xml",
                                   u"\\a\"/><parm name=\"Other\" value=\"b\\s.home.xml",
                                   u"\\A & B <C>\\]]>&amp;\\s.home.xml"}) {
    ASSERT_TRUE(activation_.ApplyScheme(path));
    EXPECT_EQ(HomeValue(u"Scheme"), path);
    EXPECT_EQ(HomeValue(u"Other"), u"<none>");
  }
}

TEST_F(ApplyScheme, RetriesOnceASecondUpToElevenFailuresInTheWholeRun) {
  platform::device::Close();  // the configuration manager cannot write without a device
  const uint32_t start = platform::clock::GetTickCount();
  EXPECT_FALSE(activation_.ApplyScheme(u"\\s.home.xml"));
  // Eleven failed attempts have ten waits of one second between them, giving 10,000 ticks. The
  // next call makes its attempt without waiting.
  EXPECT_EQ(platform::clock::GetTickCount() - start, 10'000u);

  EXPECT_FALSE(activation_.ApplyScheme(u"\\s.home.xml"));
  EXPECT_EQ(platform::clock::GetTickCount() - start, 10'000u) << "no more waiting in this run";

  std::string error;
  ASSERT_TRUE(platform::device::Open(device_.folder(), &error)) << error;
  // Using up the waits does not block later calls: once the device is open again, a single attempt
  // succeeds.
  EXPECT_TRUE(activation_.ApplyScheme(u"\\s.home.xml"));
  EXPECT_EQ(HomeValue(u"Scheme"), u"\\s.home.xml");
}

}  // namespace
}  // namespace ts
