/*
 * Checks conversion between UTF-8 and UTF-16 and the caseless handling of UTF-16 text. Valid text
 * has to survive both directions, while broken input turns into U+FFFD and is therefore checked in
 * one direction only. The case tests start with single characters and then cover whole strings,
 * which rely on the same mappings.
 */
#include <gtest/gtest.h>

#include "platform/text.h"

namespace {

using platform::text::EqualNoCase;
using platform::text::FromUtf8;
using platform::text::ToUtf8;
using platform::text::Upper;
using platform::text::UpperChar;

struct Utf8Case {
  const char* utf8;
  std::u16string utf16;
};

TEST(Utf8, ValidTextConvertsBothWays) {
  const Utf8Case cases[] = {
      {"", u""},
      {"Program Files", u"Program Files"},
      {"Gr\xC3\xBC\xC3\x9F", u"Gr\u00FC\u00DF"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},  // a surrogate pair on the device
      {"\xEF\xBF\xBF", u"\uFFFF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FromUtf8(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(ToUtf8(c.utf16), c.utf8) << c.utf8;
  }
}

// The number of replacements matters. E2 82 is a proper start of a three-byte sequence, so the two
// bytes give one U+FFFD; A0 can never follow ED, so ED A0 80 gives one for each byte.
TEST(Utf8, InvalidSequencesBecomeReplacementCharacters) {
  const Utf8Case cases[] = {
      {"a\xFFz", u"a\uFFFDz"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong "/"
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xE2\x82", u"\uFFFD"},                            // cut short at the end
      {"\xE2\x82x", u"\uFFFDx"},                          // cut short before an ASCII letter
      {"\x80", u"\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(FromUtf8(c.utf8), c.utf16) << c.utf8;
}

TEST(Utf8, UnpairedSurrogatesBecomeReplacementCharacters) {
  EXPECT_EQ(ToUtf8(std::u16string{u'\xD800', u'x'}), "\xEF\xBF\xBDx");
  EXPECT_EQ(ToUtf8(std::u16string(1, u'\xDC00')), "\xEF\xBF\xBD");
  EXPECT_EQ(ToUtf8(std::u16string{u'x', u'\xDBFF'}), "x\xEF\xBF\xBD");
}

// No single offset fits these rows. U+0430 lies 0x20 above its capital and U+0451 0x50 above; in
// the paired ranges the small letter is odd at U+0101 but even at U+013A. Characters without a
// mapping come back as they are.
TEST(UpperChar, MapsTheDeviceAlphabets) {
  const std::pair<char16_t, char16_t> cases[] = {
      {u'a', u'A'},           {u'z', u'Z'},           {u'A', u'A'},
      {u'1', u'1'},           {u'\u00E0', u'\u00C0'}, {u'\u00FE', u'\u00DE'},
      {u'\u00F7', u'\u00F7'},  // ÷ is no letter
      {u'\u00DF', u'\u00DF'},  // ß has no single capital
      {u'\u00FF', u'\u00FF'},  // ÿ keeps its case
      {u'\u0101', u'\u0100'}, {u'\u0100', u'\u0100'}, {u'\u012F', u'\u012E'},
      {u'\u013A', u'\u0139'}, {u'\u0148', u'\u0147'}, {u'\u014B', u'\u014A'},
      {u'\u017E', u'\u017D'}, {u'\u0131', u'\u0131'}, {u'\u03B1', u'\u0391'},
      {u'\u03C9', u'\u03A9'}, {u'\u03C2', u'\u03A3'}, {u'\u03AC', u'\u0386'},
      {u'\u03CE', u'\u038F'}, {u'\u0430', u'\u0410'}, {u'\u044F', u'\u042F'},
      {u'\u0451', u'\u0401'}, {u'\u045F', u'\u040F'}, {u'\u0463', u'\u0462'},
      {u'\u04D1', u'\u04D0'},
  };
  for (const auto& [lower, upper] : cases) {
    // The cast makes the message show the code as a hexadecimal number.
    EXPECT_EQ(UpperChar(lower), upper) << std::hex << static_cast<int>(lower);
  }
}

TEST(EqualNoCase, ComparesWholeTextsCaselessly) {
  EXPECT_TRUE(EqualNoCase(u"", u""));
  EXPECT_TRUE(EqualNoCase(u"\\Windows\\Start Menu", u"\\WINDOWS\\start menu"));
  EXPECT_TRUE(EqualNoCase(u"\u041C\u043E\u0438", u"\u043C\u041E\u0418"));
  // Both small sigmas map to the one capital, so texts that differ only in sigma form are equal.
  EXPECT_TRUE(EqualNoCase(u"\u03C3\u03C2", u"\u03A3\u03A3"));
  EXPECT_FALSE(EqualNoCase(u"Windows", u"Window"));
  // One character never matches two: ß stays ß, and Upper keeps the length of its text.
  EXPECT_FALSE(EqualNoCase(u"\u00DF", u"SS"));
  EXPECT_EQ(Upper(u"Stra\u00DFe \u0161"), u"STRA\u00DFE \u0160");
}

}  // namespace
