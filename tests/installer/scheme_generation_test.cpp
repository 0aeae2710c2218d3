/*
 * Checks that a scheme file is turned into the generated scheme and written to its target, and
 * that a failure leaves an earlier target as it was. Each test puts the source and, where it
 * matters, a previous target on a temporary device, calls the function and compares the bytes or
 * the parsed XML.
 */
#include "installer/scheme_generation.h"

#include <gtest/gtest.h>

#include <string>

#include "model/xml.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/temp_device.h"

namespace ts {
namespace {

constexpr std::u16string_view kSource = u"\\Windows\\stock.home.xml";
constexpr std::u16string_view kTarget = u"\\Application Data\\Home\\TShortcut.home.xml";
constexpr std::string_view kPreviousGenerated = "<home><title>previous</title></home>";

class GenerateScheme : public ::testing::Test {
 protected:
  std::string Read(std::u16string_view path) {
    std::string bytes;
    EXPECT_TRUE(platform::files::ReadFile(path, bytes));
    return bytes;
  }

  tstest::TempDevice device_;
};

TEST_F(GenerateScheme, WritesTheTransformedSchemeOverThePreviousOne) {
  device_.WriteFile(kSource, "<home><title>Stock</title><plugin clsid=\"{A}\"/></home>");
  device_.WriteFile(kTarget, kPreviousGenerated);
  // The namespace is needed because the fixture has the same name as the function and would be
  // found first inside the test body.
  ASSERT_TRUE(ts::GenerateScheme(kSource, kTarget));

  XmlDocument generated;
  ASSERT_EQ(XmlLoadText(generated, platform::text::FromUtf8(Read(kTarget))), S_OK);
  const XmlNode home = generated.DocumentElement();
  EXPECT_EQ(home.FirstChild().Text(), u"Tamsel Shortcut");
  int plugins = 0;
  for (XmlNode child = home.FirstChild(); child; child = child.NextSibling()) {
    // The comparison yields a bool, so each matching child adds 1.
    plugins += XmlNameIs(child, u"plugin");
  }
  EXPECT_EQ(plugins, 12);
  // The source is only read, so its bytes must be unchanged.
  EXPECT_EQ(Read(kSource), "<home><title>Stock</title><plugin clsid=\"{A}\"/></home>");
}

TEST_F(GenerateScheme, BrokenSourceFailsAndLeavesThePreviousFile) {
  const struct {
    const char* what;
    const char* content;  // null: no source file
  } cases[] = {
      {"not well-formed", "<home><title>Stock</title><plugin clsid=\"{A}\"></home>"},
      {"no home element", "<scheme><plugin clsid=\"{A}\"/></scheme>"},
      {"empty file", ""},
      {"missing file", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the file left by the previous case. Otherwise the last case, which writes no source,
    // would run with the empty file of the case before it.
    platform::files::DeleteFile(kSource);
    if (c.content) device_.WriteFile(kSource, c.content);
    // Written anew each time, so that damage done by one case cannot affect the next.
    device_.WriteFile(kTarget, kPreviousGenerated);
    EXPECT_FALSE(ts::GenerateScheme(kSource, kTarget));
    EXPECT_EQ(Read(kTarget), kPreviousGenerated);
  }
}

TEST_F(GenerateScheme, FailsWhenTheTargetCannotBeWritten) {
  device_.WriteFile(kSource, "<home/>");
  EXPECT_FALSE(ts::GenerateScheme(kSource, u"\\No Such Folder\\TShortcut.home.xml"));
  // The missing folder is not created on the way to the failure.
  EXPECT_EQ(platform::files::GetAttributes(u"\\No Such Folder"),
            platform::files::kInvalidAttributes);
}

}  // namespace
}  // namespace ts
