// Saving writes the configuration file straight from the model, without a document tree. The
// file must hold exactly the bytes that the document tree of the same set saves: these tests
// build both from sets full of awkward texts and settings and compare the files byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "model/home_data.h"
#include "model/tab_set.h"
#include "model/xml.h"
#include "platform/text.h"
#include "plugin_device.h"

namespace ts {
namespace {

using namespace std::string_literals;

class FileTextTest : public PluginDeviceTest {
 protected:
  FileTextTest() { AcquireHomeData(); }

  // The set saved both ways; the test fails when either save fails or the files differ.
  void ExpectSameFiles(const CTabSet& set, const std::string& label) {
    XmlDocument doc;
    ASSERT_TRUE(set.WriteDocument(doc, HomeData()->placeholders)) << label;
    ASSERT_EQ(XmlSave(doc, ConfigFile(u"tree")), S_OK) << label;
    ASSERT_TRUE(set.SaveFile(ConfigFile(u"direct"), HomeData()->placeholders)) << label;
    const std::string tree = DeviceFileText(ConfigFile(u"tree"));
    EXPECT_EQ(DeviceFileText(ConfigFile(u"direct")), tree) << label;
    EXPECT_GT(tree.size(), 0u) << label;
  }
};

// Every string the file stores holds the text; the records cover every kind.
void FillWithText(CTabSet& set, const std::u16string& text) {
  set.name = u"direct";
  set.colours[kCurrentTabCaption].SetText(text);
  CTab& group = set.AddGroup();
  group.caption = text;
  for (const int32_t kind : {kShortcutFile, kShortcutDir, kShortcutCmd, kShortcutNone}) {
    CShortcutInfo& record = group.AddRecord();
    record.kind = kind;
    record.target = text;
    record.args = text;
    record.mask = text;
    record.iconfile = text;
    record.incsub = true;
    record.confirm = kind != kShortcutCmd;
    record.iconindex = kind;
  }
  // A path that collapses to a placeholder, with the text after it.
  group.AddRecord().target = u"\\Windows\\" + text;
}

std::u16string EveryAsciiUnit() {
  std::u16string text;
  for (char16_t unit = 1; unit < 0x80; ++unit) text += unit;
  return text;
}

TEST_F(FileTextTest, TextsOfEveryKindSaveAsTheDocumentTreeSavesThem) {
  const std::u16string texts[] = {
      u"",
      u"plain text",
      u"a&b<c>d\"e'f &amp; ]]>",
      u"tab\tline\nreturn\r",
      EveryAsciiUnit(),
      u"Z\u00FCrich \u20AC \u65E5\u672C",
      u"pair \U0001F600 and lone \xD800 and \xDFFF end",
      u"not characters \xFFFE \xFFFF",
      u"before\0after"s,
      std::u16string(300, u'x') + u"&" + std::u16string(300, u'\u00E9'),
      u"%CSIDL_WINDOWS%\\calc.exe",
      u"\\My Documents\\" + std::u16string(250, u'y'),
  };
  for (const std::u16string& text : texts) {
    CTabSet set;
    FillWithText(set, text);
    ExpectSameFiles(set, platform::text::ToUtf8(text));
  }
}

TEST_F(FileTextTest, SettingsOfEveryKindSaveAsTheDocumentTreeSavesThem) {
  struct Case {
    const char* label;
    void (*change)(CTabSet&);
  };
  const Case cases[] = {
      {"defaults, no group", [](CTabSet&) {}},
      {"every setting changed",
       [](CTabSet& set) {
         TabSetSettings& s = set.settings;
         s = {kModeMultiline, false, kTabFontLargest, kSortFrequency, kAppnameRight, 9,
              true,           4,     false,           false};
         CTab& group = set.AddGroup();
         group.sort = kSortNone;
         group.appname = kAppnameBottom;
         group.showicons = 3;
         CTab& recent = set.AddGroup();
         recent.kind = kTabRecent;
         recent.AddRecord().target = u"\\Windows\\never written.exe";
       }},
      {"values without a word and numbers at their limits",
       [](CTabSet& set) {
         TabSetSettings& s = set.settings;
         s.mode = 7;
         s.tabfontsize = -1;
         s.sort = 99;
         s.appname = 42;
         s.showicons = std::numeric_limits<int32_t>::min();
         s.maxrows = std::numeric_limits<int32_t>::max();
         CTab& group = set.AddGroup();
         group.kind = 5;
         group.sort = 12;
         group.appname = -4;
         group.showicons = std::numeric_limits<int32_t>::max();
         CTab& shortcuts = set.AddGroup();
         shortcuts.AddRecord().kind = 9;
         shortcuts.AddRecord().iconindex = std::numeric_limits<int32_t>::max();
       }},
      {"empty groups between full ones",
       [](CTabSet& set) {
         set.AddGroup();
         set.AddGroup().AddRecord().target = u"\\Program Files\\a.exe";
         set.AddGroup();
       }},
  };
  for (const Case& c : cases) {
    CTabSet set;
    set.name = u"direct";
    c.change(set);
    ExpectSameFiles(set, c.label);
  }
}

}  // namespace
}  // namespace ts
