/*
 * Checks how a single shortcut record is written to an XML element, read back from one, copied,
 * and tied to the entries of its group. The writing and reading cases are tables run through
 * parameterised tests, and each test makes its record through a fresh CTabSet and one of its
 * groups. WrittenElement turns a record into text and ParsedElement turns text into a node, so a
 * round trip goes through real XML in both directions. The last tests repeat this with the
 * placeholder table of the home data, while the earlier ones pass a default-made table.
 */
#include "model/shortcut_info.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/home_data.h"
#include "model/tab.h"
#include "model/tab_set.h"
#include "platform/system.h"
#include "plugin_device.h"
#include "xml_text.h"

namespace ts {
namespace {

struct WriteCase {
  // Printed with a failure to tell the rows apart; it plays no part in the check.
  const char* what;
  int32_t kind;
  std::u16string target, args, mask, iconfile;
  int32_t iconindex;
  bool incsub, confirm;
  // The whole element, so the order of the attributes and the absence of unused ones are checked
  // along with the values.
  const char* expected;
};

class ShortcutWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ShortcutWriteTest, WritesOnlyTheAttributesItsKindUses) {
  const WriteCase& c = GetParam();
  CTabSet set;
  CShortcutInfo& record = set.AddGroup().AddRecord();
  record.kind = c.kind;
  record.target = c.target;
  record.args = c.args;
  record.mask = c.mask;
  record.iconfile = c.iconfile;
  record.iconindex = c.iconindex;
  record.incsub = c.incsub;
  record.confirm = c.confirm;
  EXPECT_EQ(WrittenElement(record, u"shortcut", PlaceholderTable{}), c.expected) << c.what;
}

// The rows fill in fields that their kind has no use for, to see them dropped: the file has a mask
// and incsub, the folder and the command have the arguments "-q", and none of these is written.
// Icon number 7 is written, but 0 and -3 are left out. Kind 7 has no word, so cmd is omitted while
// the target is still written.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ShortcutWriteTest,
    ::testing::Values(
        WriteCase{"an empty place", kShortcutNone, u"", u"-x", u"*.exe", u"", 0, true, false,
                  "<shortcut/>"},
        WriteCase{"a file with everything", kShortcutFile, u"\\My Documents\\a.exe", u"-q",
                  u"*.exe", u"\\My Documents\\icons.dll", 7, true, true,
                  "<shortcut cmd=\"file\" target=\"\\My Documents\\a.exe\" args=\"-q\" "
                  "confirm=\"true\" iconfile=\"\\My Documents\\icons.dll\" iconindex=\"7\"/>"},
        WriteCase{"a folder keeps its arguments out of the file", kShortcutDir, u"\\My Documents",
                  u"-q", u"*.exe", u"", 0, true, false,
                  "<shortcut cmd=\"dir\" target=\"\\My Documents\" mask=\"*.exe\" "
                  "incsub=\"true\"/>"},
        WriteCase{"a command", kShortcutCmd, u"option", u"-q", u"", u"", 0, false, false,
                  "<shortcut cmd=\"cmd\" target=\"option\"/>"},
        WriteCase{"a negative icon number", kShortcutFile, u"", u"", u"", u"x.dll", -3, false,
                  false, "<shortcut cmd=\"file\" iconfile=\"x.dll\"/>"},
        WriteCase{"an unknown kind", 7, u"x", u"", u"", u"", 0, false, false,
                  "<shortcut target=\"x\"/>"}));

struct ReadCase {
  const char* element;
  int32_t kind;
  bool incsub, confirm;
  int32_t iconindex;
  std::u16string args;
};

class ShortcutReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ShortcutReadTest, ReadsWhatItFindsAndKeepsDefaultsForTheRest) {
  const ReadCase& c = GetParam();
  CTabSet set;
  CShortcutInfo& record = set.AddGroup().AddRecord();
  XmlDocument doc;
  // S_OK is expected for the rows with unusable words too: a value that does not convert is no
  // error and shows only as a default that stayed.
  ASSERT_EQ(record.ReadXml(ParsedElement(doc, c.element), PlaceholderTable{}), S_OK);
  EXPECT_EQ(record.kind, c.kind) << c.element;
  EXPECT_EQ(record.incsub, c.incsub) << c.element;
  EXPECT_EQ(record.confirm, c.confirm) << c.element;
  EXPECT_EQ(record.iconindex, c.iconindex) << c.element;
  EXPECT_EQ(record.args, c.args) << c.element;
}

// Values match in any case, as 'DIR' does, but attribute names must match exactly, so Confirm and
// ICONINDEX are ignored. The word 'folder' is unknown and leaves the kind at file. In the last row
// the first iconindex, 'x', decides: it does not convert, the later '4' is not tried, and the
// field stays 0. A folder's arguments are read although the writer leaves them out.
INSTANTIATE_TEST_SUITE_P(
    Attributes, ShortcutReadTest,
    ::testing::Values(
        ReadCase{"<shortcut/>", kShortcutFile, false, false, 0, u""},
        ReadCase{"<shortcut cmd='DIR' incsub='TRUE'/>", kShortcutDir, true, false, 0, u""},
        ReadCase{"<shortcut cmd='folder'/>", kShortcutFile, false, false, 0, u""},
        ReadCase{"<shortcut cmd='Cmd' confirm='false'/>", kShortcutCmd, false, false, 0, u""},
        ReadCase{"<shortcut confirm='true' iconindex='-3'/>", kShortcutFile, false, true, -3, u""},
        ReadCase{"<shortcut iconindex='twelve' incsub='yes'/>", kShortcutFile, false, false, 0,
                 u""},
        ReadCase{"<shortcut cmd='dir' args='-all'/>", kShortcutDir, false, false, 0, u"-all"},
        ReadCase{"<shortcut Confirm='true' ICONINDEX='4'/>", kShortcutFile, false, false, 0, u""},
        ReadCase{"<shortcut iconindex='x' args='a' confirm='true' cmd='dir' iconindex='4' "
                 "args='b' incsub='true'/>",
                 kShortcutDir, true, true, 0, u"a"}));

// kShortcutNone does not survive a round trip: it is written as a bare element without cmd, and a
// missing cmd reads as a file.
TEST(ShortcutInfoTest, AnEmptyPlaceReadsBackAsAFile) {
  CTabSet set;
  CShortcutInfo& record = set.AddGroup().AddRecord();
  record.kind = kShortcutNone;
  CShortcutInfo& reread = set.AddGroup().AddRecord();
  XmlDocument doc;
  ASSERT_EQ(
      reread.ReadXml(ParsedElement(doc, WrittenElement(record, u"shortcut", PlaceholderTable{})),
                     PlaceholderTable{}),
      S_OK);
  EXPECT_EQ(reread.kind, kShortcutFile);
}

TEST(ShortcutInfoTest, CopyTakesTheConfiguredFieldsButNotTheRunTimeState) {
  CTabSet set;
  CTab& from = set.AddGroup();
  CTab& to = set.AddGroup();
  CShortcutInfo& source = from.AddRecord();
  source.kind = kShortcutDir;
  source.target = u"\\Windows";
  source.args = u"-folder args stay in memory";
  source.mask = u"*.exe";
  source.iconfile = u"\\Windows\\shell.dll";
  source.iconindex = 3;
  source.incsub = true;
  source.confirm = true;
  source.position = 5;
  CShortcutInfo& copy = to.AddRecord();
  // Differs from the source's 5, so a position that was copied by mistake would show.
  copy.position = 2;
  // Set away from the values expected below, so that a copy which merely left the run-time fields
  // alone would fail.
  copy.built = true;
  copy.freeSpaceStamp = 99;

  copy.CopyFrom(source);

  EXPECT_EQ(copy.kind, kShortcutDir);
  EXPECT_EQ(copy.target, u"\\Windows");
  EXPECT_EQ(copy.args, u"-folder args stay in memory");
  EXPECT_EQ(copy.mask, u"*.exe");
  EXPECT_EQ(copy.iconfile, u"\\Windows\\shell.dll");
  EXPECT_EQ(copy.iconindex, 3);
  EXPECT_TRUE(copy.incsub);
  EXPECT_TRUE(copy.confirm);
  // The copy stays in the group that made it, whatever group the source belongs to.
  EXPECT_EQ(copy.group, &to);
  EXPECT_EQ(copy.position, 2);
  EXPECT_FALSE(copy.built);
  EXPECT_EQ(copy.freeSpaceStamp, 0u);
}

// Entries are the engine's to build; here they are put in place by hand, as it does.
CShortcutEntry& AddEntry(CShortcutInfo& record) {
  // The entry goes into two lists, its group's and its record's, and both must hold it for the
  // clearing tests to mean anything.
  auto entry = std::make_unique<CShortcutEntry>(record);
  record.group->entries.Add(entry.get());
  record.entries.Add(entry.get());
  // Ownership is given up only once both lists hold the pointer. Callers get a plain reference and
  // do not delete it.
  return *entry.release();
}

TEST(ShortcutInfoTest, ClearingEntriesTakesThemOutOfTheGroupToo) {
  CTabSet set;
  CTab& group = set.AddGroup();
  CShortcutInfo& first = group.AddRecord();
  CShortcutInfo& second = group.AddRecord();
  AddEntry(first);
  // Added between the two entries of the first record, so that clearing has to pick entries out
  // from both sides of it instead of cutting off one end of the group's list.
  CShortcutEntry& kept = AddEntry(second);
  AddEntry(first);
  first.built = true;
  first.freeSpaceStamp = 1234;

  ClearEntries(first);

  EXPECT_EQ(first.entries.Count(), 0);
  ASSERT_EQ(group.entries.Count(), 1);
  EXPECT_EQ(group.entries.Get(0), &kept);
  EXPECT_EQ(kept.group, &group);
  EXPECT_EQ(kept.record, &second);
  EXPECT_FALSE(first.built);
  EXPECT_EQ(first.freeSpaceStamp, 0u);
}

TEST(ShortcutInfoTest, DeletingRecordsLeavesNoEntryInTheGroup) {
  CTabSet set;
  CTab& group = set.AddGroup();
  AddEntry(group.AddRecord());
  AddEntry(group.AddRecord());
  // A selection, column and scroll place that all differ from the reset values -1, 0 and -1
  // expected after the clearing.
  group.selectedItem = 1;
  group.column = 1;
  group.firstVisible = 0;

  group.ClearRecords();

  EXPECT_EQ(group.shortcuts.Count(), 0);
  EXPECT_EQ(group.entries.Count(), 0);
  EXPECT_EQ(group.selectedItem, -1);
  EXPECT_EQ(group.column, 0);
  EXPECT_EQ(group.firstVisible, -1);
}

class ShortcutPlaceholderTest : public PluginDeviceTest {
 protected:
  // Runs before the body of each test, so that HomeData() and its placeholders can be used there.
  ShortcutPlaceholderTest() { AcquireHomeData(); }
};

TEST_F(ShortcutPlaceholderTest, TargetIsStoredWithThePlaceholderOfItsFolder) {
  CTabSet set;
  CShortcutInfo& record = set.AddGroup().AddRecord();
  // The folder part is replaced by its placeholder and only the rest, "\Games\Solitaire.lnk", is
  // written out literally.
  record.target = u"\\windows\\start menu\\programs\\Games\\Solitaire.lnk";
  const std::string written = WrittenElement(record, u"shortcut", HomeData()->placeholders);
  EXPECT_EQ(written, "<shortcut cmd=\"file\" target=\"%CSIDL_PROGRAMS%\\Games\\Solitaire.lnk\"/>");
  // Writing works on a copy of the path: the record in memory keeps the full one.
  EXPECT_EQ(record.target, u"\\windows\\start menu\\programs\\Games\\Solitaire.lnk");

  CShortcutInfo& reread = set.AddGroup().AddRecord();
  XmlDocument doc;
  ASSERT_EQ(reread.ReadXml(ParsedElement(doc, written), HomeData()->placeholders), S_OK);
  std::u16string programs;
  // The expected path starts with the folder as the platform reports it, since the placeholder is
  // expanded to that and not to the spelling the first record had.
  ASSERT_TRUE(platform::system::GetSpecialFolder(2, programs));
  EXPECT_EQ(reread.target, programs + u"\\Games\\Solitaire.lnk");
}

// A placeholder missing from the table is not an error: the read succeeds and the text is kept,
// percent signs included.
TEST_F(ShortcutPlaceholderTest, UnknownPlaceholderStaysAsWritten) {
  CTabSet set;
  CShortcutInfo& record = set.AddGroup().AddRecord();
  XmlDocument doc;
  ASSERT_EQ(record.ReadXml(ParsedElement(doc, "<shortcut target='%CSIDL_NOWHERE%\\a.exe'/>"),
                           HomeData()->placeholders),
            S_OK);
  EXPECT_EQ(record.target, u"%CSIDL_NOWHERE%\\a.exe");
}

// Only a target read from an element is in placeholder form: anything else leaves the record as
// it was, a target that looks like a placeholder included.
TEST_F(ShortcutPlaceholderTest, ANodeThatIsNoElementLeavesTheTargetAsItWas) {
  CTabSet set;
  CShortcutInfo& record = set.AddGroup().AddRecord();
  XmlDocument doc;
  const XmlNode text = doc.CreateTextNode(u"x");
  for (const XmlNode node : {XmlNode(), text}) {
    // Set again for each node, so that the second round does not depend on what the first one
    // left.
    record.target = u"%CSIDL_WINDOWS%\\a.exe";
    ASSERT_EQ(record.ReadXml(node, HomeData()->placeholders), S_OK);
    EXPECT_EQ(record.target, u"%CSIDL_WINDOWS%\\a.exe");
  }
}

}  // namespace
}  // namespace ts
