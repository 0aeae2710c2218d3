/*
 * Runs BrowseForPath under scripted keys and checks the rows, the highlight and the path it
 * leaves. Each test calls Drive first, because that installs the idle hook which feeds the keys
 * while the browser waits inside BrowseForPath. The hook keeps the screen before each key, so once
 * the call returns, Rows(n) and Highlighted(n) tell what the list showed before key n, counted
 * from 0. When the keys run out the input ends, which cancels a browser that is still open.
 */
#include "settings/file_browser.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/host/windows.h"
#include "settings/folder_listing.h"
#include "settings/resource.h"
#include "settings_device.h"

namespace ts {
namespace {

using platform::graphics::FrameOp;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Not;

class FileBrowserTest : public SettingsTest {
 protected:
  FileBrowserTest() {
    device_.WriteFile(u"\\Windows\\app.exe", "app");
    device_.WriteFile(u"\\Windows\\b.txt", "b");
    device_.WriteFile(u"\\Windows\\secret.txt", "hidden");
    device_.MakeFolder(u"\\Windows\\Sub");
    Hide(u"\\Windows\\secret.txt");
    device_.WriteFile(u"\\readme.txt", "read me");
  }

  // The rows of the browser's list before word `word`.
  std::vector<std::u16string> Rows(size_t word) const {
    return FirstColumn(Control(Front(word), IDC_FILE_LIST));
  }
  // Gives an empty string when no row is selected or the selection lies outside the rows, so a
  // missing list fails a comparison instead of reading past the end.
  std::u16string Highlighted(size_t word) const {
    const windows::ControlState& list = Control(Front(word), IDC_FILE_LIST);
    const int row = list.selection;
    return row >= 0 && row < static_cast<int>(list.rows.size()) ? list.rows[row][0] : u"";
  }
};

TEST_F(FileBrowserTest, AnEmptyBoxOpensTheStartMenuWithItsFirstEntryHighlighted) {
  std::vector<FrameOp> frame;
  AtIdle([&] {
    // The hook runs at every wait; only the first frame is kept, the one from before any key.
    if (frame.empty()) frame = PaintFrame();
  });
  std::u16string path;
  Drive("soft2");
  EXPECT_FALSE(BrowseForPath(nullptr, path, false));
  EXPECT_EQ(path, u"");
  EXPECT_EQ(Front(0).title, u"File Browser");
  EXPECT_THAT(Front(0).softkeys, ElementsAre(u"OK", u"Cancel"));
  EXPECT_THAT(Rows(0), ElementsAre(u"..", u"Programs"));
  EXPECT_EQ(Highlighted(0), u"..");
  // The header names the folder, and every row shows the shell's icon.
  EXPECT_TRUE(FrameHasText(frame, u"\\Windows\\Start Menu"));
  // The count covers the whole frame and not just the list, hence one more than the two rows.
  EXPECT_EQ(std::count_if(frame.begin(), frame.end(),
                          [](const FrameOp& op) { return op.kind == FrameOp::Kind::Icon; }),
            3);
}

TEST_F(FileBrowserTest, AStartPathOpensItsFolderWithTheFileHighlightedAndPicksIt) {
  // The path goes in as the start and comes out as the pick. The second spelling, with slashes and
  // capitals, must come back as the device's own: /Windows/APP.EXE gives \Windows\app.exe.
  for (std::u16string path : {u"\\Windows\\app.exe", u"/Windows/APP.EXE"}) {
    Drive("soft1");
    EXPECT_TRUE(BrowseForPath(nullptr, path, false));
    EXPECT_EQ(Rows(0).front(), u"..");
    EXPECT_EQ(Highlighted(0), u"app.exe");
    EXPECT_EQ(path, u"\\Windows\\app.exe");
  }
}

TEST_F(FileBrowserTest, GoingUpHighlightsTheFolderLeftAndTheRootHasNoParentEntry) {
  std::u16string path = u"\\Windows\\app.exe";
  // Right pages down to the root's only file.
  Drive("back back right soft1");
  // Screen 0 is \Windows, 1 the root after the first Back, 2 the root again after the second, and
  // 3 follows Right; soft1 then picks the highlighted file.
  EXPECT_TRUE(BrowseForPath(nullptr, path, false));
  EXPECT_EQ(Highlighted(1), u"Windows");
  EXPECT_NE(Rows(1).front(), u"..");
  EXPECT_EQ(Rows(1).back(), u"readme.txt");
  EXPECT_EQ(Rows(2), Rows(1)) << "Back at the root stays there";
  EXPECT_EQ(Highlighted(3), u"readme.txt");
  EXPECT_EQ(path, u"\\readme.txt");
}

TEST_F(FileBrowserTest, BackGoesUpOneFolderPerPress) {
  // Neither a.txt nor anything else is in Sub, yet the folder part of the path still opens. The
  // result is not checked, since the input ends after one key and cancels the browser.
  std::u16string path = u"\\Windows\\Sub\\a.txt";
  Drive("back");
  BrowseForPath(nullptr, path, false);
  EXPECT_THAT(Rows(0), ElementsAre(u".."));
  EXPECT_EQ(Rows(1).front(), u"..");
  EXPECT_EQ(Highlighted(1), u"Sub");
}

TEST_F(FileBrowserTest, APathWithItsOnlyBackslashFirstIsTakenAsAFolder) {
  std::u16string path = u"\\readme.txt";
  // Back leaves the supposed folder \readme.txt for the root and highlights the name it left. That
  // name is a file there, so OK can pick it.
  Drive("back soft1");
  EXPECT_TRUE(BrowseForPath(nullptr, path, false));
  EXPECT_THAT(Rows(0), ElementsAre(u".."));
  EXPECT_EQ(Highlighted(1), u"readme.txt");
  EXPECT_EQ(path, u"\\readme.txt");
}

TEST_F(FileBrowserTest, FoldersOnlyListsFoldersOkPicksOneAndEnterOpensIt) {
  std::u16string path = u"\\Windows\\Sub";
  // Enter opens Sub, where ".." is the only row. The first OK falls on ".." and goes up instead of
  // picking; the second falls on Sub and picks it.
  Drive("action soft1 soft1");
  EXPECT_TRUE(BrowseForPath(nullptr, path, true));
  EXPECT_EQ(Highlighted(0), u"Sub");
  const std::vector<std::u16string> rows = Rows(0);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), u"app.exe"), 0);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), u"b.txt"), 0);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), u"Start Menu"), 1);
  EXPECT_THAT(Rows(1), ElementsAre(u".."));
  EXPECT_EQ(Highlighted(2), u"Sub");
  EXPECT_EQ(path, u"\\Windows\\Sub");
}

TEST_F(FileBrowserTest, HiddenEntriesNeverShowAndFoldersComeFirst) {
  std::u16string path = u"\\Windows\\b.txt";
  // With no words the hook keeps a single screen and ends the input at once, so only screen 0
  // exists.
  Drive("");
  BrowseForPath(nullptr, path, false);
  const std::vector<std::u16string> rows = Rows(0);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), u"secret.txt"), 0);
  EXPECT_EQ(rows.front(), u"..");
  const auto firstFile = std::find(rows.begin(), rows.end(), u"app.exe");
  ASSERT_NE(firstFile, rows.end());
  // If Sub were missing, find would give rows.end(), which is not before firstFile, so this also
  // proves that Sub is listed.
  EXPECT_EQ(std::find(rows.begin(), rows.end(), u"Sub") < firstFile, true);
  EXPECT_EQ(*std::next(firstFile), u"b.txt");
}

// "Sub\\b.txt" picked would be the path of b.txt in Sub: such names are not offered at all.
TEST_F(FileBrowserTest, HostNamesTheDeviceCannotHoldAreNotOffered) {
  // Written through the host path because WriteFile would read the backslash as a folder
  // separator. On the host it is an ordinary character, so this makes one file inside \Windows.
  std::ofstream(device_.Host(u"\\Windows") / "Sub\\b.txt") << "host";
  std::ofstream(device_.Host(u"\\Windows") / "a:b.txt") << "host";
  std::ofstream(device_.Host(u"\\Windows") / "tab\t.txt") << "host";
  std::u16string path = u"\\Windows\\app.exe";
  Drive("");
  BrowseForPath(nullptr, path, false);
  const std::vector<std::u16string> rows = Rows(0);
  EXPECT_THAT(rows, Contains(u"b.txt"));
  for (std::u16string_view name : {u"Sub\\b.txt", u"a:b.txt", u"tab\t.txt"}) {
    EXPECT_THAT(rows, Not(Contains(name)));
  }
}

TEST_F(FileBrowserTest, LeftAndRightPageThroughALongListing) {
  // Three-digit numbers from 100 to 139 make the order by name the same as the order by number.
  // With ".." in row 0, file100.txt is row 1 and the last file is row 40.
  for (int i = 0; i < 40; ++i) {
    device_.WriteFile(u"\\Long\\file" + U16(std::to_string(100 + i)) + u".txt", "x");
  }
  std::u16string path = u"\\Long\\file100.txt";
  int perPage = 0;
  // The page size is asked of the list itself while the browser is open, as the window exists only
  // then.
  AtIdle([&] {
    windows::Window* list = windows::GetDlgItem(windows::GetForegroundWindow(), IDC_FILE_LIST);
    if (list)
      perPage = static_cast<int>(windows::SendMessage(list, windows::LVM_GETCOUNTPERPAGE, 0, 0));
  });
  Drive("right right left");
  BrowseForPath(nullptr, path, false);
  // Were perPage still 0, every expected row below would be 1 and a highlight that never moved
  // would pass. With 10 rows to a page the selections are 1, 11, 21 and 11.
  ASSERT_GT(perPage, 2);
  const auto selection = [&](size_t word) { return Control(Front(word), IDC_FILE_LIST).selection; };
  EXPECT_EQ(selection(0), 1);
  EXPECT_EQ(selection(1), 1 + perPage);
  EXPECT_EQ(selection(2), 1 + 2 * perPage);
  EXPECT_EQ(selection(3), 1 + perPage);
}

TEST_F(FileBrowserTest, AFolderThatCannotBeListedOffersOnlyTheWayUp) {
  std::u16string path = u"\\Nowhere\\x.txt";
  Drive("back soft2");
  EXPECT_FALSE(BrowseForPath(nullptr, path, false));
  EXPECT_THAT(Rows(0), ElementsAre(u".."));
  EXPECT_EQ(Highlighted(1), u"Application Data") << "no Nowhere: the first row";
  EXPECT_NE(Rows(1).front(), u"..");
  EXPECT_EQ(path, u"\\Nowhere\\x.txt") << "cancelled: the path stays";
}

TEST_F(FileBrowserTest, TheParentComesFirstThenFoldersThenNamesInLowerCase) {
  for (const char16_t* name : {u"B.txt", u"ab.txt", u"_x.txt", u"a.txt", u"ab"}) {
    device_.WriteFile(u"\\Order\\" + std::u16string(name), "x");
  }
  // By name alone zeta would come last; it leads because it is a folder. "ab" above is a file
  // without an extension, so it stays among the files.
  device_.MakeFolder(u"\\Order\\zeta");
  std::u16string path = u"\\Order\\none";
  Drive("");
  BrowseForPath(nullptr, path, false);
  // "_" lies below the small letters, though above the capitals.
  EXPECT_THAT(Rows(0),
              ElementsAre(u"..", u"zeta", u"_x.txt", u"a.txt", u"ab", u"ab.txt", u"B.txt"));
}

}  // namespace
}  // namespace ts
