/*
 * Covers the small text, rounding and path helpers with plain values; the FileExists test alone
 * needs a temporary device with files on it.
 */
#include "model/strings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/temp_device.h"

namespace ts {
namespace {

TEST(EqualNoCase, ComparesLengthThenUpperCasedCharacters) {
  EXPECT_TRUE(EqualNoCase(u"", u""));
  EXPECT_TRUE(EqualNoCase(u"TShortcut.home.xml", u"tshortcut.HOME.xml"));
  EXPECT_TRUE(EqualNoCase(u"\u0436\u00e9", u"\u0416\u00c9"));  // Cyrillic and Latin-1 letters
  // A trailing space counts as a character, so the lengths differ and nothing is trimmed.
  EXPECT_FALSE(EqualNoCase(u"recent", u"recent "));
  EXPECT_FALSE(EqualNoCase(u"rec", u"recent"));
  EXPECT_FALSE(EqualNoCase(u"file", u"fila"));
}

TEST(NormalizeSlashes, TurnsEveryForwardSlashIntoABackslash) {
  std::u16string path = u"/Windows/Start Menu\\a/b";
  NormalizeSlashes(path);
  EXPECT_EQ(path, u"\\Windows\\Start Menu\\a\\b");
  std::u16string empty;
  NormalizeSlashes(empty);
  EXPECT_EQ(empty, u"");
}

TEST(RoundToInt, AddsAHalfAndTruncatesTowardZero) {
  struct Case {
    double value;
    int32_t expected;
  };
  const Case cases[] = {{2.5, 3},
                        {2.49, 2},
                        {-0.7, 0},
                        {-1.5, -1},
                        {-2.6, -2},
                        {0.0, 0},
                        {1e12, std::numeric_limits<int32_t>::max()},
                        {-1e12, std::numeric_limits<int32_t>::min()},
                        {std::nan(""), 0}};
  for (const Case& c : cases) EXPECT_EQ(RoundToInt(c.value), c.expected) << c.value;
}

TEST(JoinPath, PutsOneBackslashBetweenFolderAndName) {
  EXPECT_EQ(JoinPath(u"\\Program Files\\Tamsel", u"data.xml"),
            u"\\Program Files\\Tamsel\\data.xml");
}

TEST(FileExists, IsTrueForFilesAndFoldersOfTheDevice) {
  tstest::TempDevice device;
  device.WriteFile(u"\\My Documents\\note.txt", "x");
  EXPECT_TRUE(FileExists(u"\\My Documents\\note.txt"));
  // Paths on the device are found in any letter case.
  EXPECT_TRUE(FileExists(u"\\my documents\\NOTE.TXT"));
  EXPECT_TRUE(FileExists(u"\\Windows"));
  EXPECT_FALSE(FileExists(u"\\My Documents\\missing.txt"));
  EXPECT_FALSE(FileExists(u""));
}

}  // namespace
}  // namespace ts
