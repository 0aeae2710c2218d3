/*
 * Writes small scheme files to a temporary device, then checks which title GetSchemeTitle picks
 * from one file and which files ListSchemes picks from a run of folders. The fixture owns the
 * device, whose language is German, and its List helper gathers the paths and the display rows so
 * that a test can compare them side by side. The title tests overwrite a single file again and
 * again, while the listing tests build up whole folders.
 */
#include "installer/scheme_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/scheme_title.h"
#include "platform/files.h"
#include "platform/host/device.h"
#include "support/temp_device.h"

namespace ts {
namespace {

// The lang attributes in the schemes below are decimal, so 0x0409 matches lang="1033" and 0x0407
// matches lang="1031".
constexpr uint32_t kEnglish = 0x0409;
constexpr uint32_t kGerman = 0x0407;

class SchemeCatalog : public ::testing::Test {
 protected:
  struct Listed {
    std::vector<std::u16string> paths;
    std::vector<std::u16string> rows;
  };

  // Runs one SchemeList through the folders in the order given, so the results of a later folder
  // are added after those of an earlier one.
  Listed List(std::initializer_list<std::u16string_view> folders) {
    SchemeList schemes;
    Listed listed;
    for (std::u16string_view folder : folders) {
      ListSchemes(
          schemes, [&](std::u16string_view row) { listed.rows.emplace_back(row); }, folder);
    }
    // The list holds pointers and is local to this function, so the strings are copied out before
    // it goes away.
    for (const std::u16string* path : schemes) listed.paths.push_back(*path);
    return listed;
  }

  // German is the device language, which is why the case that passes language 0 expects the 1031
  // title.
  tstest::TempDevice device_{platform::device::StockConfig(240, 320, kGerman)};
};

TEST_F(SchemeCatalog, TitleFollowsTheLanguageWithTheFirstAsFallback) {
  const struct {
    const char* what;
    const char* scheme;
    uint32_t language;
    bool found;
    std::u16string_view title;
  } cases[] = {
      {"a title in the language",
       "<home><title lang=\"1033\">English</title><title lang=\"1031\">Deutsch</title></home>",
       kGerman, true, u"Deutsch"},
      {"the last one in the language wins",
       "<home><title lang=\"1031\">Eins</title><title>Plain</title><title "
       "lang=\"1031\">Zwei</title>"
       "</home>",
       kGerman, true, u"Zwei"},
      {"none in the language: the first",
       "<home><title lang=\"1036\">Francais</title><title lang=\"1033\">English</title></home>",
       kGerman, true, u"Francais"},
      {"language 0 is the device's",
       "<home><title lang=\"1033\">English</title><title lang=\"1031\">Deutsch</title></home>", 0,
       true, u"Deutsch"},
      {"lang read as the device reads numbers",
       "<home><title>First</title><title lang=\" 1033 words\">English</title></home>", kEnglish,
       true, u"English"},
      {"element names in any case",
       "<HOME><Title LANG=\"1031\">x</Title><TITLE>Upper</TITLE></HOME>", kGerman, true, u"x"},
      {"no title", "<home><plugin clsid=\"{A}\"/></home>", kGerman, false, u""},
      {"no home", "<scheme><title>Orphan</title></scheme>", kGerman, false, u""},
      {"not well-formed", "<home><title>Broken</title>", kGerman, false, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    device_.WriteFile(u"\\Windows\\t.home.xml", c.scheme);
    // Starts with text so that the failing cases show the title being emptied as well as false
    // being returned.
    std::u16string title = u"left over";
    EXPECT_EQ(GetSchemeTitle(u"\\Windows\\t.home.xml", title, c.language), c.found);
    EXPECT_EQ(title, c.title);
  }
}

// Paths and rows must stay parallel. The file b is written before a, yet a is expected first, so
// the order within a folder is not that of creation, while the folders keep the order of the call.
TEST_F(SchemeCatalog, ListsVisibleSchemesOfBothFoldersButNeverTheGeneratedOne) {
  device_.WriteFile(u"\\Windows\\b.home.xml", "<home><title>Bee</title></home>");
  device_.WriteFile(u"\\Windows\\a.HOME.XML", "<home><title lang=\"1031\">Ah</title></home>");
  device_.WriteFile(u"\\Windows\\tshortcut.home.xml", "<home><title>Generated</title></home>");
  device_.WriteFile(u"\\Windows\\hidden.home.xml", "<home><title>Hidden</title></home>");
  platform::files::SetAttributes(u"\\Windows\\hidden.home.xml", platform::files::kAttrHidden);
  // A folder whose name ends like a scheme file must not be taken for one.
  device_.MakeFolder(u"\\Windows\\folder.home.xml");
  device_.WriteFile(u"\\Windows\\other.xml", "<home><title>Other</title></home>");
  // This file has no readable title but is still listed, with its file name as the row.
  device_.WriteFile(u"\\Application Data\\Home\\mine.home.xml", "not a scheme");
  // The generated scheme is left out in the second folder too, and in a different letter case.
  device_.WriteFile(u"\\Application Data\\Home\\TShortcut.home.xml", "<home/>");

  const Listed listed = List({u"\\Windows\\", u"\\Application Data\\Home\\"});
  EXPECT_EQ(listed.paths,
            (std::vector<std::u16string>{u"\\Windows\\a.HOME.XML", u"\\Windows\\b.home.xml",
                                         u"\\Application Data\\Home\\mine.home.xml"}));
  EXPECT_EQ(listed.rows, (std::vector<std::u16string>{u"Ah", u"Bee", u"mine.home.xml"}));
}

TEST_F(SchemeCatalog, EmptyOrMissingFoldersListNothing) {
  const Listed listed = List({u"\\Windows\\", u"\\No Such Folder\\"});
  EXPECT_TRUE(listed.paths.empty());
  EXPECT_TRUE(listed.rows.empty());
}

}  // namespace
}  // namespace ts
