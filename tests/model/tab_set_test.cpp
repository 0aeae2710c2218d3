/*
 * Checks the set of tabs as a whole: its settings, colour texts and groups, how they are read and
 * written as XML, copied and cleared, and how a group falls back on the settings of its set. Most
 * tests read an element into a CTabSet, look at the fields, and then compare the complete written
 * text, which also shows which settings are left out because they have their default. Reading
 * replaces the settings and the groups but keeps colour texts that the element does not mention.
 * Groups and records point back to their owners, and the tests follow these links after reading
 * and copying.
 */
#include "model/tab_set.h"

#include <gtest/gtest.h>

#include <string>

#include "model/tab.h"
#include "xml_text.h"

namespace ts {
namespace {

// The document is gone when this returns, so whatever the tests look at afterwards must be held by
// the set itself.
HRESULT ReadSet(CTabSet& set, std::string_view text) {
  XmlDocument doc;
  return set.ReadXml(ParsedElement(doc, text), PlaceholderTable{});
}

// The ordering and the icon count are written even at their defaults; any other setting appears
// only once it differs from its default.
TEST(TabSetTest, DefaultSettingsWriteOnlyOrderingAndIconCount) {
  CTabSet set;
  EXPECT_EQ(WrittenElement(set, u"tabset", PlaceholderTable{}),
            "<tabset sort=\"recent\" showicons=\"5\"/>");
}

TEST(TabSetTest, NewSetHasTheDefaultColourTexts) {
  CTabSet set;
  for (int32_t i = 0; i < kTabSetColourCount; ++i) {
    EXPECT_EQ(set.colours[i].text, kDefaultColourTexts[i]) << i;
    // A colour has a text and a value, and a new set fills in only the text: the value stays
    // kNoColour.
    EXPECT_EQ(set.colours[i].value, kNoColour) << i;
  }
  EXPECT_EQ(set.colours[kCurrentTabCaption].text, u"#FF2222");
  EXPECT_EQ(set.colours[kIconHighlight].text, u"COLOR_HOMEHIGHLIGHT");
  EXPECT_EQ(set.colours[kCurrentTabFill].text, u"");
}

// Each attribute here has a value other than its default, so each has to appear in the written
// text. 'MultiLine' shows that words are read in any case and written back in lower case.
TEST(TabSetTest, EverySettingReadsAndWritesBack) {
  CTabSet set;
  ASSERT_EQ(ReadSet(set,
                    "<tabset mode='MultiLine' smallicon='false' tabfontsize='largest' sort='none' "
                    "appname='bottom' showicons='7' shortcut-first='true' maxrows='4' "
                    "autorow='false' autohidetab='false' highlight-color='#00ff00'/>"),
            S_OK);
  const TabSetSettings& s = set.settings;
  EXPECT_EQ(s.mode, kModeMultiline);
  EXPECT_FALSE(s.smallicon);
  EXPECT_EQ(s.tabfontsize, kTabFontLargest);
  EXPECT_EQ(s.sort, kSortNone);
  EXPECT_EQ(s.appname, kAppnameBottom);
  EXPECT_EQ(s.showicons, 7);
  EXPECT_TRUE(s.shortcutFirst);
  EXPECT_EQ(s.maxrows, 4);
  EXPECT_FALSE(s.autorow);
  EXPECT_FALSE(s.autohidetab);
  EXPECT_EQ(set.colours[kCurrentTabCaption].text, u"#00ff00");
  // The one highlight-color attribute sets both the normal and the selected caption colour of the
  // current tab.
  EXPECT_EQ(set.colours[kCurrentTabCaptionSelected].text, u"#00ff00");
  EXPECT_EQ(WrittenElement(set, u"tabset", PlaceholderTable{}),
            "<tabset mode=\"multiline\" smallicon=\"false\" tabfontsize=\"largest\" sort=\"none\" "
            "appname=\"bottom\" showicons=\"7\" shortcut-first=\"true\" maxrows=\"4\" "
            "autorow=\"false\" autohidetab=\"false\" highlight-color=\"#00ff00\"/>");
}

struct SettingCase {
  const char* element;
  int32_t maxrows;
  // Here 0 means that no usable value was read, and then no appname is written.
  int32_t appname;
  const char* written;
};

class TabSetSettingTest : public ::testing::TestWithParam<SettingCase> {};

TEST_P(TabSetSettingTest, ReadsTheSettingAndWritesItsCanonicalForm) {
  const SettingCase& c = GetParam();
  CTabSet set;
  ASSERT_EQ(ReadSet(set, c.element), S_OK);
  EXPECT_EQ(set.settings.maxrows, c.maxrows) << c.element;
  EXPECT_EQ(set.settings.appname, c.appname) << c.element;
  EXPECT_EQ(WrittenElement(set, u"tabset", PlaceholderTable{}), c.written) << c.element;
}

// The values 0, 10 and 12 for maxrows are refused, not clamped, and leave the default 1, while 9
// is taken. 'true' and 'FALSE' are other words for right and hide and come back as those. The
// colour '#ff2222' equals the default '#FF2222' apart from letter case, so it is not written, and
// 'Sort' with a capital is another attribute name and is ignored.
INSTANTIATE_TEST_SUITE_P(
    Settings, TabSetSettingTest,
    ::testing::Values(
        SettingCase{"<tabset maxrows='0'/>", 1, 0, "<tabset sort=\"recent\" showicons=\"5\"/>"},
        SettingCase{"<tabset maxrows='12'/>", 1, 0, "<tabset sort=\"recent\" showicons=\"5\"/>"},
        SettingCase{"<tabset maxrows='10'/>", 1, 0, "<tabset sort=\"recent\" showicons=\"5\"/>"},
        SettingCase{"<tabset maxrows='9'/>", 9, 0,
                    "<tabset sort=\"recent\" showicons=\"5\" maxrows=\"9\"/>"},
        SettingCase{"<tabset appname='true'/>", 1, kAppnameRight,
                    "<tabset sort=\"recent\" appname=\"right\" showicons=\"5\"/>"},
        SettingCase{"<tabset appname='FALSE'/>", 1, kAppnameHide,
                    "<tabset sort=\"recent\" appname=\"hide\" showicons=\"5\"/>"},
        SettingCase{"<tabset appname='sideways' sort='random'/>", 1, 0,
                    "<tabset sort=\"recent\" showicons=\"5\"/>"},
        SettingCase{"<tabset highlight-color='#ff2222' Sort='none'/>", 1, 0,
                    "<tabset sort=\"recent\" showicons=\"5\"/>"}));

TEST(TabSetTest, ReadingWithoutHighlightKeepsTheColourTexts) {
  CTabSet set;
  set.colours[kCurrentTabCaption].SetText(u"#123456");
  set.colours[kIconHighlight].SetText(u"transparent");
  // An absent setting falls back to its default, so this 9 becomes 5 again, unlike the two colours
  // set above.
  set.settings.showicons = 9;
  ASSERT_EQ(ReadSet(set, "<tabset/>"), S_OK);
  EXPECT_EQ(set.settings.showicons, 5);
  EXPECT_EQ(set.colours[kCurrentTabCaption].text, u"#123456");
  EXPECT_EQ(set.colours[kIconHighlight].text, u"transparent");
}

// Elements other than tab and shortcut, and text between them, are skipped without an error.
// Letter case is free in element names but not in attribute names, so the second tab's 'Caption'
// is not read and its caption stays empty.
TEST(TabSetTest, ReadingReplacesTheGroupsAndMatchesElementNamesInAnyCase) {
  CTabSet set;
  set.AddGroup().caption = u"old";
  ASSERT_EQ(ReadSet(set,
                    "<tabset><TAB caption='One'><Shortcut target='a'/><note target='x'/>"
                    "<SHORTCUT target='b'/></TAB>text<other caption='no'/><tab Caption='Two'/>"
                    "</tabset>"),
            S_OK);
  ASSERT_EQ(set.groups.Count(), 2);
  const CTab& one = *set.groups.Get(0);
  EXPECT_EQ(one.caption, u"One");
  EXPECT_EQ(one.set, &set);
  ASSERT_EQ(one.shortcuts.Count(), 2);
  EXPECT_EQ(one.shortcuts.Get(0)->target, u"a");
  EXPECT_EQ(one.shortcuts.Get(1)->target, u"b");
  EXPECT_EQ(one.shortcuts.Get(1)->group, &one);
  EXPECT_EQ(set.groups.Get(1)->caption, u"");
  // No group is current after a read; choosing one is left to the caller.
  EXPECT_EQ(set.currentGroup, -1);
}

// A recent group takes no records from the file, and when written it gives only its caption and
// kind: the sort it was read with is dropped.
TEST(TabTest, RecentGroupIgnoresRecordsAndWritesNone) {
  CTabSet set;
  ASSERT_EQ(ReadSet(set,
                    "<tabset><tab caption='Last' kind='RECENT' sort='frequency'>"
                    "<shortcut target='a'/></tab></tabset>"),
            S_OK);
  const CTab& group = *set.groups.Get(0);
  EXPECT_EQ(group.kind, kTabRecent);
  EXPECT_EQ(group.shortcuts.Count(), 0);
  EXPECT_EQ(WrittenElement(group, u"tab", PlaceholderTable{}),
            "<tab caption=\"Last\" kind=\"recent\"/>");
}

TEST(TabTest, WritesItsSettingsAndIndentsItsRecords) {
  CTabSet set;
  CTab& group = set.AddGroup();
  // Caption and kind are written even for a new group, so the empty caption appears as an empty
  // attribute.
  EXPECT_EQ(WrittenElement(group, u"tab", PlaceholderTable{}),
            "<tab caption=\"\" kind=\"shortcut\"/>");
  group.caption = u"Main & more";
  group.sort = kSortFrequency;
  group.appname = kAppnameHide;
  group.showicons = 4;
  group.AddRecord().target = u"a";
  group.AddRecord().kind = kShortcutNone;
  // Each record stands on its own line behind two tabs, and the closing tag behind one, which fits
  // a tab element that is itself indented once. Without records the element closes itself, as
  // above.
  EXPECT_EQ(WrittenElement(group, u"tab", PlaceholderTable{}),
            "<tab caption=\"Main &amp; more\" kind=\"shortcut\" sort=\"frequency\" "
            "appname=\"hide\" showicons=\"4\">\r\n\t\t<shortcut cmd=\"file\" target=\"a\"/>"
            "\r\n\t\t<shortcut/>\r\n\t</tab>");
}

struct EffectiveCase {
  // What the group and its set are given, in pairs; the second row of fields is what the group
  // should then report.
  int32_t groupSort, setSort, groupAppname, setAppname, groupIcons, setIcons;
  int32_t sort, appname, icons;
};

class TabEffectiveTest : public ::testing::TestWithParam<EffectiveCase> {};

TEST_P(TabEffectiveTest, GroupSettingsDeferToTheSetsWhenUnset) {
  const EffectiveCase& c = GetParam();
  CTabSet set;
  CTab& group = set.AddGroup();
  group.sort = c.groupSort;
  set.settings.sort = c.setSort;
  group.appname = c.groupAppname;
  set.settings.appname = c.setAppname;
  group.showicons = c.groupIcons;
  set.settings.showicons = c.setIcons;
  EXPECT_EQ(group.EffectiveSort(), c.sort);
  EXPECT_EQ(group.EffectiveAppname(), c.appname);
  EXPECT_EQ(group.EffectiveShowicons(), c.icons);
}

// In the first row the group has only zeros and takes 2, 3 and 5 from the set; in the second its
// own 3, 1 and 4 win. For the icon count a negative number also means unset, so -2 gives way to
// the set's 6. The last row has nothing usable in either place: the set's -1 comes out as 0.
INSTANTIATE_TEST_SUITE_P(Settings, TabEffectiveTest,
                         ::testing::Values(EffectiveCase{0, 2, 0, 3, 0, 5, 2, 3, 5},
                                           EffectiveCase{3, 2, 1, 3, 4, 5, 3, 1, 4},
                                           EffectiveCase{0, 1, 0, 0, -2, 6, 1, 0, 6},
                                           EffectiveCase{0, 1, 0, 0, 0, 0, 1, 0, 0},
                                           EffectiveCase{0, 1, 0, 0, 0, -1, 1, 0, 0}));

TEST(TabSetTest, CopyIsDeepAndLeavesNoGroupCurrent) {
  CTabSet source;
  source.name = u"work";
  source.settings.mode = kModeMultiline;
  source.settings.maxrows = 3;
  source.colours[kIconHighlight].SetText(u"#010203");
  source.colours[kIconHighlight].value = 0x030201;
  CTab& group = source.AddGroup();
  group.caption = u"Main";
  group.kind = kTabShortcut;
  group.sort = kSortNone;
  group.appname = kAppnameRight;
  group.showicons = 3;
  group.AddRecord().target = u"\\Windows\\calc.exe";
  source.AddGroup().kind = kTabRecent;

  CTabSet copy;
  // A group that must be gone after the copy, which replaces the contents instead of adding to
  // them.
  copy.AddGroup().AddRecord();
  copy.CopyFrom(source);

  EXPECT_EQ(copy.name, u"work");
  EXPECT_EQ(copy.settings.mode, kModeMultiline);
  EXPECT_EQ(copy.settings.maxrows, 3);
  EXPECT_EQ(copy.colours[kIconHighlight].text, u"#010203");
  EXPECT_EQ(copy.colours[kIconHighlight].value, 0x030201u);
  EXPECT_EQ(copy.currentGroup, -1);
  ASSERT_EQ(copy.groups.Count(), 2);
  const CTab& copied = *copy.groups.Get(0);
  EXPECT_NE(&copied, &group);
  // The copied group has to point to the new set and its record to the new group; a link back to
  // the source would dangle once the source is destroyed.
  EXPECT_EQ(copied.set, &copy);
  EXPECT_EQ(copied.caption, u"Main");
  EXPECT_EQ(copied.sort, kSortNone);
  EXPECT_EQ(copied.appname, kAppnameRight);
  EXPECT_EQ(copied.showicons, 3);
  ASSERT_EQ(copied.shortcuts.Count(), 1);
  EXPECT_NE(copied.shortcuts.Get(0), group.shortcuts.Get(0));
  EXPECT_EQ(copied.shortcuts.Get(0)->group, &copied);
  EXPECT_EQ(copied.shortcuts.Get(0)->target, u"\\Windows\\calc.exe");
  EXPECT_EQ(copy.groups.Get(1)->kind, kTabRecent);
  // Comparing the written texts also covers settings that were not checked one by one above.
  EXPECT_EQ(WrittenElement(copy, u"tabset", PlaceholderTable{}),
            WrittenElement(source, u"tabset", PlaceholderTable{}));
}

TEST(TabSetTest, ClearKeepsNameAndColoursAndResetsTheRest) {
  CTabSet set;
  set.name = u"work";
  set.colours[kTabCaption].SetText(u"#000001");
  set.settings.autorow = false;
  // The run-time fields get values that a cleared set does not have, so that each reset can be
  // seen. The two row counts go back to 1, not to 0.
  set.currentGroup = 1;
  set.tabScroll = 40;
  set.rowsUsed = 3;
  set.rowSlots = 3;
  set.listColumn = 2;
  set.AddGroup();
  set.AddGroup();

  set.Clear();

  EXPECT_EQ(set.groups.Count(), 0);
  EXPECT_EQ(set.name, u"work");
  EXPECT_EQ(set.colours[kTabCaption].text, u"#000001");
  EXPECT_TRUE(set.settings.autorow);
  EXPECT_EQ(set.currentGroup, -1);
  EXPECT_EQ(set.tabScroll, 0);
  EXPECT_EQ(set.rowsUsed, 1);
  EXPECT_EQ(set.rowSlots, 1);
  EXPECT_EQ(set.listColumn, 0);
}

}  // namespace
}  // namespace ts
