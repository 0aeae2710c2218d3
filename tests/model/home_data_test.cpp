/*
 * Checks the shared CHomeData object: its reference count, the lookup and loading of tab sets by
 * name, the metrics taken from the screen, and the stream that stores the names of the loaded
 * sets. A set is read from its file when it is first asked for and kept in memory from then on.
 * The tests therefore write their files before asking, and release the home data fully when they
 * want the files read again.
 */
#include "model/home_data.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/host/device.h"
#include "platform/streams.h"
#include "platform/text.h"
#include "plugin_device.h"

namespace ts {
namespace {

using platform::text::ToUtf8;

class HomeDataTest : public PluginDeviceTest {
 protected:
  // Acquires only when there is no home data yet, so repeated calls add no reference. Acquiring is
  // put off until the first call, which lets a test change the module or write files beforehand.
  CHomeData& Home() {
    if (!HomeData()) AcquireHomeData();
    return *HomeData();
  }
};

TEST_F(HomeDataTest, SecondReleaseDeletesAndTheNextAcquireStartsAfresh) {
  WriteConfig(u"work", "<tabset><tab caption='From the file'/></tabset>");
  AcquireHomeData();
  CHomeData* first = HomeData();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->refCount, 1);
  AcquireHomeData();
  EXPECT_EQ(HomeData(), first);
  EXPECT_EQ(first->refCount, 2);
  // Changed in memory and never saved, so the last check of this test would find this caption if
  // the old object or its sets lived on.
  first->GetTabSet(u"work").groups.Get(0)->caption = u"changed in memory";

  ReleaseHomeData();
  EXPECT_EQ(HomeData(), first);
  EXPECT_EQ(first->refCount, 1);
  ReleaseHomeData();
  EXPECT_EQ(HomeData(), nullptr);
  // One release more than there were acquires must do nothing.
  ReleaseHomeData();
  EXPECT_EQ(HomeData(), nullptr);

  AcquireHomeData();
  ASSERT_NE(HomeData(), nullptr);
  EXPECT_EQ(HomeData()->refCount, 1);
  // A new object holds no sets; the next line makes it load one.
  EXPECT_EQ(HomeData()->tabSets.Count(), 0);
  EXPECT_EQ(HomeData()->GetTabSet(u"work").groups.Get(0)->caption, u"From the file");
}

TEST_F(HomeDataTest, KnowsTheModuleFolderTheStringsAndTheRegistryRoot) {
  const CHomeData& home = Home();
  // The installed path cut at its last backslash, without a trailing one.
  EXPECT_EQ(home.moduleFolder, kPluginFolder);
  EXPECT_EQ(ConfirmLaunchText(), u"Are you sure you want to execute \"%s\" ?");
  EXPECT_EQ(NewGroupCaption(), u"");
  EXPECT_EQ(home.registry.RootPath(), u"\\Software\\Tamsel\\Shortcut\\");
  EXPECT_FALSE(home.placeholders.Rows().empty());
}

TEST_F(HomeDataTest, ModuleFolderDropsOnlyABackslashAfterTheFirstCharacter) {
  // The only backslash is the first character, so nothing is cut and the folder is the whole path.
  // The module must be set before Home() acquires the data.
  SetPluginModule(RegisterPlugin(u"\\TamselShortcut.dll"));
  EXPECT_EQ(Home().moduleFolder, u"\\TamselShortcut.dll");
}

TEST_F(HomeDataTest, SameNameGivesTheSameSetAndLetterCaseCounts) {
  WriteConfig(u"Work", "<tabset><tab caption='upper'/></tabset>");
  CHomeData& home = Home();
  // FindTabSet looks only among the sets already loaded and loads nothing, although the file
  // exists; GetTabSet loads.
  EXPECT_EQ(home.FindTabSet(u"Work"), nullptr);
  CTabSet& set = home.GetTabSet(u"Work");
  EXPECT_EQ(&home.GetTabSet(u"Work"), &set);
  EXPECT_EQ(home.FindTabSet(u"Work"), &set);
  EXPECT_EQ(set.name, u"Work");

  // Names are compared exactly, so this makes a second set beside the first.
  CTabSet& lower = home.GetTabSet(u"work");
  EXPECT_NE(&lower, &set);
  EXPECT_EQ(home.tabSets.Count(), 2);
  EXPECT_EQ(home.FindTabSet(u"WORK"), nullptr);
}

TEST_F(HomeDataTest, SetWithoutItsOwnFileStartsFromTheDefaultAndThenKeepsItsOwn) {
  WriteConfig(u"default", "<tabset><tab caption='Default'/></tabset>");
  CHomeData& home = Home();
  // With true the path falls back to the default file while the set has none of its own. With
  // false it is the set's own path, whether or not that file exists, which is the one to save to.
  EXPECT_EQ(home.GetConfigPath(u"work", true), ConfigFile(u"default"));
  EXPECT_EQ(home.GetConfigPath(u"work", false), ConfigFile(u"work"));
  CTabSet& work = home.GetTabSet(u"work");
  ASSERT_EQ(work.groups.Count(), 1);
  EXPECT_EQ(work.groups.Get(0)->caption, u"Default");

  work.groups.Get(0)->caption = u"Mine";
  ASSERT_TRUE(work.SaveFile(*home.GetConfigPath(u"work", false), home.placeholders));
  // Now that the set has its own file, the same call no longer falls back.
  EXPECT_EQ(home.GetConfigPath(u"work", true), ConfigFile(u"work"));
  EXPECT_EQ(DeviceFileText(ConfigFile(u"default")), "<tabset><tab caption='Default'/></tabset>");

  while (HomeData()) ReleaseHomeData();
  // All references were dropped above, so this caption can only come from the saved file.
  EXPECT_EQ(Home().GetTabSet(u"work").groups.Get(0)->caption, u"Mine");
}

TEST_F(HomeDataTest, SetWithNeitherFileIsEmptyWithDefaultSettings) {
  CTabSet& set = Home().GetTabSet(u"nothing");
  EXPECT_EQ(set.groups.Count(), 0);
  EXPECT_EQ(set.settings.showicons, 5);
  EXPECT_EQ(set.settings.sort, kSortRecent);
}

class HostileNameTest : public HomeDataTest,
                        public ::testing::WithParamInterface<std::u16string> {};

// A refused name gives no path at all, not even that of the default file, and its set stays empty
// with default settings. The set is still created and kept under that name, so asking twice gives
// the same object.
TEST_P(HostileNameTest, NeverReachesTheFileSystem) {
  const std::u16string& name = GetParam();
  const std::string label = ToUtf8(name);
  // Files the name could be taken to mean, each holding a group that must not appear.
  device_.WriteFile(u"\\Program Files\\evil.xml", "<tabset><tab caption='x'/></tabset>");
  // From the plugin folder, "..\evil" would lead to the file above and "\evil" to this one.
  device_.WriteFile(u"\\evil.xml", "<tabset><tab caption='x'/></tabset>");
  WriteConfig(u"default", "<tabset><tab caption='Default'/></tabset>");

  CHomeData& home = Home();
  EXPECT_FALSE(home.GetConfigPath(name, true)) << label;
  EXPECT_FALSE(home.GetConfigPath(name, false)) << label;
  CTabSet& set = home.GetTabSet(name);
  EXPECT_EQ(&home.GetTabSet(name), &set) << label;
  EXPECT_EQ(set.groups.Count(), 0) << label;
  EXPECT_EQ(set.settings.showicons, 5) << label;

  set.AddGroup().caption = u"written?";
  // The path itself is an ordinary one in an existing folder, so the refusal has to come from the
  // name of the set. The file must keep its old bytes.
  EXPECT_FALSE(set.SaveFile(u"\\Program Files\\evil.xml", home.placeholders)) << label;
  EXPECT_EQ(DeviceFileText(u"\\Program Files\\evil.xml"), "<tabset><tab caption='x'/></tabset>");
}

// The name with a null character is built with its length of 4, because the constructor without a
// length would stop at the null and leave just "ev".
INSTANTIATE_TEST_SUITE_P(Names, HostileNameTest,
                         ::testing::Values(u"", u"..", u"..\\evil", u"../evil", u"sub\\evil",
                                           u"sub/evil", u"\\evil", u"C:evil", u"\\\\?\\C:\\evil",
                                           u"a..b", u"evil:stream", u"ev*l", u"ev?l", u"ev\"l",
                                           u"ev<l", u"ev>l", u"ev|l", u"ev\tl",
                                           std::u16string(u"ev\0l", 4), u"ev\x7Fl"));

TEST_F(HomeDataTest, OrdinaryNamesAreSafe) {
  // A single dot, as in "v1.2", is allowed, whereas "a..b" is refused above. Spaces and letters
  // beyond ASCII are fine too.
  for (std::u16string_view name : {u"data", u"work", u"My Set", u"v1.2", u"Grüße", u"-_()'"}) {
    EXPECT_TRUE(IsSafeTabSetName(name)) << ToUtf8(name);
  }
}

// The first four fields describe the device and what is expected of isQvga, the rest the expected
// sizes. The margin is checked against three members: bottomMargin, tabGap and iconSpacing.
struct ScreenCase {
  int width, height, iconWidth;
  bool isQvga;
  int32_t tabHeight, smallRow, largeRow, caption, margin;
};

platform::device::Config ScreenConfig(const ScreenCase& c) {
  platform::device::Config config = platform::device::StockConfig(c.width, c.height);
  config.iconWidth = c.iconWidth;
  config.smallIconWidth = c.iconWidth / 2;
  return config;
}

class HomeMetricsTest : public PluginDeviceTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  // The screen has to be in place before the test acquires the home data, so it goes to the base
  // class, which builds the device from it.
  HomeMetricsTest() : PluginDeviceTest(ScreenConfig(GetParam())) {}
};

TEST_P(HomeMetricsTest, ScreenWidthChoosesTheMetrics) {
  const ScreenCase& c = GetParam();
  AcquireHomeData();
  const CHomeData& home = *HomeData();
  EXPECT_EQ(home.isQvga, c.isQvga);
  EXPECT_EQ(home.iconWidth, c.iconWidth);
  EXPECT_EQ(home.smallIconWidth, c.iconWidth / 2);
  EXPECT_EQ(home.tabHeight, c.tabHeight);
  EXPECT_EQ(home.smallRowHeight, c.smallRow);
  EXPECT_EQ(home.largeRowHeight, c.largeRow);
  EXPECT_EQ(home.captionHeight, c.caption);
  EXPECT_EQ(home.bottomMargin, c.margin);
  EXPECT_EQ(home.tabGap, c.margin);
  EXPECT_EQ(home.iconSpacing, c.margin);
}

// The last two screens share all row and margin sizes although their heights and icon widths
// differ; only the 176 wide one gets the smaller set.
INSTANTIATE_TEST_SUITE_P(Screens, HomeMetricsTest,
                         ::testing::Values(ScreenCase{176, 220, 32, false, 17, 19, 35, 15, 2},
                                           ScreenCase{240, 320, 32, true, 22, 27, 48, 20, 3},
                                           ScreenCase{320, 240, 44, true, 22, 27, 48, 20, 3}));

// Stream items spelt out byte by byte, one item per part.
std::vector<uint8_t> Bytes(std::initializer_list<std::vector<uint8_t>> items) {
  std::vector<uint8_t> bytes;
  for (const auto& item : items) bytes.insert(bytes.end(), item.begin(), item.end());
  return bytes;
}

// Each call saves to a new stream, so the bytes hold one save and nothing from an earlier one.
std::vector<uint8_t> SavedStream(CHomeData& home) {
  ComPtr<IStream> stream = platform::streams::CreateMemoryStream();
  EXPECT_EQ(home.Save(stream.Get()), S_OK);
  return platform::streams::MemoryStreamBytes(stream.Get());
}

TEST_F(HomeDataTest, StreamCarriesTheNamesOfTheLoadedSets) {
  CHomeData& home = Home();
  EXPECT_EQ(SavedStream(home), (std::vector<uint8_t>{0x73, 0, 0, 0, 0}));
  home.GetTabSet(u"ab");
  home.GetTabSet(u"c");
  // After the byte 0x73 comes the number of sets in four bytes, lowest first. Each name is 0x71,
  // its length in UTF-16 units and then two bytes per unit: "ab" has length 2 and takes four bytes
  // of text. Names stand in the order in which the sets were loaded.
  EXPECT_EQ(
      SavedStream(home),
      Bytes(
          {{0x73}, {2, 0, 0, 0}, {0x71, 2, 0, 0, 0, 'a', 0, 'b', 0}, {0x71, 1, 0, 0, 0, 'c', 0}}));
}

TEST_F(HomeDataTest, LoadingTheStreamLoadsEachNamedSetFromItsFile) {
  WriteConfig(u"ab", "<tabset><tab caption='AB'/></tabset>");
  CHomeData& home = Home();
  // Already loaded when the stream names it again, so the count below must be 2 and not 3.
  home.GetTabSet(u"c");
  const std::vector<uint8_t> bytes =
      Bytes({{0x73}, {2, 0, 0, 0}, {0x71, 1, 0, 0, 0, 'c', 0}, {0x71, 2, 0, 0, 0, 'a', 0, 'b', 0}});
  ComPtr<IStream> stream = platform::streams::CreateMemoryStream(bytes);
  ASSERT_EQ(home.Load(stream.Get()), S_OK);
  ASSERT_EQ(home.tabSets.Count(), 2);
  CTabSet* ab = home.FindTabSet(u"ab");
  ASSERT_NE(ab, nullptr);
  ASSERT_EQ(ab->groups.Count(), 1);
  EXPECT_EQ(ab->groups.Get(0)->caption, u"AB");
}

// Here setsLoaded is the number of sets that must remain after the failure, since those read
// before the fault are not taken back.
struct BrokenStream {
  const char* what;
  std::vector<uint8_t> bytes;
  int32_t setsLoaded;
};

class HomeDataStreamTest : public HomeDataTest,
                           public ::testing::WithParamInterface<BrokenStream> {};

TEST_P(HomeDataStreamTest, FailsAndKeepsTheSetsAskedForSoFar) {
  const BrokenStream& c = GetParam();
  CHomeData& home = Home();
  ComPtr<IStream> stream = platform::streams::CreateMemoryStream(c.bytes);
  EXPECT_EQ(home.Load(stream.Get()), E_FAIL) << c.what;
  EXPECT_EQ(home.tabSets.Count(), c.setsLoaded) << c.what;
}

// In the third case two names are announced and one follows, so one set stays. The name cut short
// announces 3 units, or six bytes, but has only two, and no set is made for it. The last length is
// 2147483647 units, whose size in bytes no longer fits a signed 32-bit number.
INSTANTIATE_TEST_SUITE_P(
    Streams, HomeDataStreamTest,
    ::testing::Values(BrokenStream{"no marker", {0x71, 0, 0, 0, 0}, 0},
                      BrokenStream{"short count", {0x73, 1, 0}, 0},
                      BrokenStream{"fewer names than counted",
                                   Bytes({{0x73}, {2, 0, 0, 0}, {0x71, 1, 0, 0, 0, 'c', 0}}), 1},
                      BrokenStream{"a name cut short",
                                   Bytes({{0x73}, {1, 0, 0, 0}, {0x71, 3, 0, 0, 0, 'c', 0}}), 0},
                      BrokenStream{"a name beyond any sane length",
                                   {0x73, 1, 0, 0, 0, 0x71, 0xFF, 0xFF, 0xFF, 0x7F},
                                   0}));

}  // namespace
}  // namespace ts
