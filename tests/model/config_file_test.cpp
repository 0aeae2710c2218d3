/*
 * Checks how a CTabSet travels between memory and its XML file on the device. FillEverything
 * builds a model and kEverythingFile holds the exact bytes it must save to; the round trip
 * compares against both. The remaining tests load files that are loosely laid out, broken or
 * missing, and make saves fail part way or for want of a folder. The fixture acquires the home
 * data first, because loading and saving both take its placeholder table.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>

#include "model/home_data.h"
#include "model/tab_set.h"
#include "platform/text.h"
#include "plugin_device.h"

namespace ts {
namespace {

// Every setting away from its default, both kinds of group and every kind of shortcut.
void FillEverything(CTabSet& set) {
  set.name = u"full";
  TabSetSettings& s = set.settings;
  s.mode = kModeMultiline;
  s.smallicon = false;
  s.tabfontsize = kTabFontSmaller;
  s.sort = kSortFrequency;
  s.appname = kAppnameBottom;
  s.showicons = 6;
  s.shortcutFirst = true;
  s.maxrows = 3;
  s.autorow = false;
  s.autohidetab = false;
  set.colours[kCurrentTabCaption].SetText(u"#00FF00");

  CTab& main = set.AddGroup();
  main.caption = u"Main";
  main.sort = kSortNone;
  main.appname = kAppnameRight;
  main.showicons = 4;
  CShortcutInfo& file = main.AddRecord();
  // Saved as %CSIDL_WINDOWS%\calc.exe, since targets have known folders replaced by placeholders.
  // The icon file below lies in the same folder but is written as it stands.
  file.target = u"\\Windows\\calc.exe";
  file.args = u"-x \"quoted\"";
  file.confirm = true;
  file.iconfile = u"\\Windows\\icons.dll";
  file.iconindex = 2;
  CShortcutInfo& folder = main.AddRecord();
  folder.kind = kShortcutDir;
  folder.target = u"\\My Documents";
  folder.mask = u"*.txt";
  folder.incsub = true;
  CShortcutInfo& command = main.AddRecord();
  command.kind = kShortcutCmd;
  command.target = u"option";
  // Written as a bare shortcut element without a cmd attribute, which is why it does not survive a
  // round trip as the same kind.
  main.AddRecord().kind = kShortcutNone;

  CTab& recent = set.AddGroup();
  recent.caption = u"Recent";
  recent.kind = kTabRecent;
  recent.appname = kAppnameHide;

  // A group left at its defaults, to show that only caption and kind are written for it, even with
  // an empty caption.
  set.AddGroup();
}

// The declaration uses single quotes and the attributes double ones, lines end in carriage return
// and line feed, and nothing follows the closing tag. Record fields left at their defaults, such
// as confirm on the folder, have no attribute.
constexpr std::string_view kEverythingFile =
    "<?xml version='1.0'?>\r\n"
    "<tabset mode=\"multiline\" smallicon=\"false\" tabfontsize=\"smaller\" sort=\"frequency\" "
    "appname=\"bottom\" showicons=\"6\" shortcut-first=\"true\" maxrows=\"3\" autorow=\"false\" "
    "autohidetab=\"false\" highlight-color=\"#00FF00\">\r\n"
    "\t<tab caption=\"Main\" kind=\"shortcut\" sort=\"none\" appname=\"right\" showicons=\"4\">"
    "\r\n"
    "\t\t<shortcut cmd=\"file\" target=\"%CSIDL_WINDOWS%\\calc.exe\" "
    "args=\"-x &quot;quoted&quot;\" confirm=\"true\" iconfile=\"\\Windows\\icons.dll\" "
    "iconindex=\"2\"/>\r\n"
    "\t\t<shortcut cmd=\"dir\" target=\"%CSIDL_PERSONAL%\" mask=\"*.txt\" incsub=\"true\"/>\r\n"
    "\t\t<shortcut cmd=\"cmd\" target=\"option\"/>\r\n"
    "\t\t<shortcut/>\r\n"
    "\t</tab>\r\n"
    "\t<tab caption=\"Recent\" kind=\"recent\" appname=\"hide\"/>\r\n"
    "\t<tab caption=\"\" kind=\"shortcut\"/>\r\n"
    "</tabset>";

class ConfigFileTest : public PluginDeviceTest {
 protected:
  // The base constructor has already registered the plugin module, which the home data needs to
  // find its folder. The base destructor releases what is acquired here.
  ConfigFileTest() { AcquireHomeData(); }
};

TEST_F(ConfigFileTest, SetWithEverythingSavesInTheFileFormatToTheByte) {
  CTabSet set;
  FillEverything(set);
  ASSERT_TRUE(set.SaveFile(ConfigFile(u"full"), HomeData()->placeholders));
  EXPECT_EQ(DeviceFileText(ConfigFile(u"full")), kEverythingFile);
}

TEST_F(ConfigFileTest, SavedFileLoadsBackToTheSameModel) {
  CTabSet saved;
  FillEverything(saved);
  ASSERT_TRUE(saved.SaveFile(ConfigFile(u"full"), HomeData()->placeholders));

  CTabSet loaded;
  // The name is not stored in the file, so loading must leave this one alone.
  loaded.name = u"again";
  ASSERT_TRUE(loaded.LoadFile(ConfigFile(u"full"), HomeData()->placeholders));
  EXPECT_EQ(loaded.name, u"again");
  EXPECT_EQ(loaded.settings.maxrows, 3);
  // The text was set under kCurrentTabCaption and saved as highlight-color; after loading it must
  // be found under kCurrentTabCaptionSelected.
  EXPECT_EQ(loaded.colours[kCurrentTabCaptionSelected].text, u"#00FF00");
  ASSERT_EQ(loaded.groups.Count(), 3);
  const CTab& main = *loaded.groups.Get(0);
  ASSERT_EQ(main.shortcuts.Count(), 4);
  EXPECT_EQ(main.shortcuts.Get(0)->target, u"\\Windows\\calc.exe");
  EXPECT_EQ(main.shortcuts.Get(0)->args, u"-x \"quoted\"");
  EXPECT_EQ(main.shortcuts.Get(1)->target, u"\\My Documents");
  EXPECT_EQ(main.shortcuts.Get(2)->kind, kShortcutCmd);
  EXPECT_EQ(main.shortcuts.Get(3)->kind, kShortcutFile);
  EXPECT_EQ(loaded.groups.Get(1)->kind, kTabRecent);

  // An empty place has no word of its own in the file, so it comes back as a file.
  std::string expected(kEverythingFile);
  // The searched text is 11 characters long and occurs once, so just that record changes and every
  // other byte must match.
  expected.replace(expected.find("<shortcut/>"), 11, "<shortcut cmd=\"file\"/>");
  ASSERT_TRUE(loaded.SaveFile(ConfigFile(u"again"), HomeData()->placeholders));
  EXPECT_EQ(DeviceFileText(ConfigFile(u"again")), expected);
}

TEST_F(ConfigFileTest, ReadersAcceptAnyLayoutAndSkipWhatTheyDoNotUse) {
  // Mixes a byte order mark, a comment, a processing instruction, single quotes, a root in other
  // letter case, and an unknown attribute and element. The shortcut has no cmd attribute and still
  // counts as a record.
  WriteConfig(u"other",
              "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- made by hand -->\n"
              "<?editor keep?><TabSet sort='none' version='9'>\n  <extra/>\n"
              "  <tab caption='A'><shortcut target='\\Windows\\calc.exe'/></tab>\n</TabSet>\n");
  CTabSet set;
  ASSERT_TRUE(set.LoadFile(ConfigFile(u"other"), HomeData()->placeholders));
  EXPECT_EQ(set.settings.sort, kSortNone);
  ASSERT_EQ(set.groups.Count(), 1);
  EXPECT_EQ(set.groups.Get(0)->shortcuts.Count(), 1);
}

struct BrokenCase {
  const char* what;
  const char* content;
};

class BrokenFileTest : public ConfigFileTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFileTest, LoadsAsAnEmptySetWithoutAnError) {
  WriteConfig(u"broken", GetParam().content);
  CTabSet set;
  // The group and the changed setting must be gone afterwards, which shows that loading resets the
  // set even when nothing usable is read.
  set.AddGroup();
  set.settings.showicons = 2;
  // True, because the file is there; only a file that cannot be found gives false in these tests.
  EXPECT_TRUE(set.LoadFile(ConfigFile(u"broken"), HomeData()->placeholders)) << GetParam().what;
  EXPECT_EQ(set.groups.Count(), 0);
  EXPECT_EQ(set.settings.showicons, 5);
  EXPECT_EQ(set.currentGroup, -1);
}

// The second case is well-formed XML and fails only by its root element; the others cannot be
// parsed as a document.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenFileTest,
    ::testing::Values(BrokenCase{"syntax error", "<tabset sort='none'><tab caption='A'></tabset>"},
                      BrokenCase{"no tabset element", "<?xml version='1.0'?>\r\n<groups/>"},
                      BrokenCase{"empty file", ""}, BrokenCase{"not XML", "\x01\x02 binary"}));

TEST_F(ConfigFileTest, MissingFileGivesFalseAndAnEmptySet) {
  CTabSet set;
  set.AddGroup();
  set.settings.mode = kModeMultiline;
  // The result is false, yet the old content is cleared just as for a broken file.
  EXPECT_FALSE(set.LoadFile(ConfigFile(u"absent"), HomeData()->placeholders));
  EXPECT_EQ(set.groups.Count(), 0);
  EXPECT_EQ(set.settings.mode, kModeTabset);
}

// Lets no file of the process grow beyond a few bytes, so that writing a new file fails part way.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // Must come before the limit is lowered: by default SIGXFSZ ends the process, whereas with the
    // signal ignored the write simply fails with an error.
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Only the soft limit drops. The hard limit keeps its saved value, so the destructor may raise
    // the soft one again without special rights.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit goes back up before the signal handling is restored, the reverse of the
    // constructor's order.
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  sighandler_t previous_;
};

TEST_F(ConfigFileTest, FailedSaveLeavesTheOldFileAndReportsFalse) {
  constexpr std::string_view kOld = "<tabset sort='none'/>";
  WriteConfig(u"full", kOld);
  CTabSet set;
  FillEverything(set);
  {
    // The old file is 21 bytes long and the new one far longer, so writing breaks off part way.
    // The old bytes can only survive if the save does not overwrite them in place. The block ends
    // the limit before the file is checked.
    FileSizeLimit limit(kOld.size());
    EXPECT_FALSE(set.SaveFile(ConfigFile(u"full"), HomeData()->placeholders));
  }
  EXPECT_EQ(DeviceFileText(ConfigFile(u"full")), kOld);
}

TEST_F(ConfigFileTest, SaveIntoAMissingFolderReportsFalse) {
  CTabSet set;
  set.name = u"work";
  EXPECT_FALSE(set.SaveFile(u"\\No Such Folder\\work.xml", HomeData()->placeholders));
  // The failed save must not have created the file either.
  EXPECT_EQ(platform::files::GetAttributes(u"\\No Such Folder\\work.xml"),
            platform::files::kInvalidAttributes);
}

TEST_F(ConfigFileTest, DocumentIsTheDeclarationAndTheSetElement) {
  CTabSet set;
  XmlDocument doc;
  ASSERT_TRUE(set.WriteDocument(doc, HomeData()->placeholders));
  // Sort and showicons are written even at their defaults; the other settings are left out when
  // unchanged.
  EXPECT_EQ(platform::text::ToUtf8(XmlSaveText(doc)),
            "<?xml version='1.0'?>\r\n<tabset sort=\"recent\" showicons=\"5\">\r\n</tabset>");
  CTabSet reread;
  // Moved off the default first, so that the last check proves the value was set by reading.
  reread.settings.sort = kSortNone;
  EXPECT_TRUE(reread.ReadDocument(doc, HomeData()->placeholders));
  EXPECT_EQ(reread.settings.sort, kSortRecent);
}

}  // namespace
}  // namespace ts
