/*
 * Checks the XML layer that the settings are stored with: typed readers and writers of attributes,
 * name comparison, and loading and saving of whole documents. Most tests parse a small text into
 * the fixture's one document, call a reader or writer on its root element, and compare the value
 * or the saved UTF-8 text. A rule that runs through the readers is that a missing or unusable
 * value leaves the destination as it was while the call still returns S_OK, so the tests start
 * each destination at a known value. The file tests work on a TempDevice and compare bytes.
 */
#include "model/xml.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"
#include "support/encoded_text.h"
#include "support/temp_device.h"

namespace ts {
namespace {

using platform::text::FromUtf8;
using platform::text::ToUtf8;

// A document parsed from a text, with its root element at hand.
class XmlTest : public ::testing::Test {
 protected:
  // Loads into the fixture's one document, so a node from an earlier call must not be used after a
  // later one. A failed load is reported with EXPECT because the ASSERT macros need a function
  // that returns nothing.
  XmlNode Parse(std::u16string_view text) {
    EXPECT_EQ(XmlLoadText(doc, text), S_OK);
    return doc.DocumentElement();
  }
  // UTF-8, so that expected texts can be written as plain byte strings.
  std::string Saved() const { return ToUtf8(XmlSaveText(doc)); }
  XmlDocument doc;
};

// --- Readers -------------------------------------------------------------------------------------

struct IntCase {
  const char* text;
  int32_t expected;  // the destination starts at 99
};

TEST_F(XmlTest, IntegersAreOptionallySignedDecimalsWithinThirtyTwoBits) {
  // The text is taken whole or not at all: a blank, a fraction or a hexadecimal prefix makes it
  // unusable. The limits are exact and nothing is clamped, so 2147483647 is read but 2147483648
  // leaves the 99. The smallest value is spelled as a subtraction because 2147483648 does not fit
  // an int, and the minus sign is applied only after the literal.
  const IntCase cases[] = {
      {"12", 12},
      {"-7", -7},
      {"+5", 5},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", 99},
      {"-2147483649", 99},
      {"abc", 99},
      {"", 99},
      {"1.5", 99},
      {" 3", 99},
      {"3 ", 99},
      {"0x10", 99},
      {"-", 99},
      {"+-1", 99},
      {"99999999999999999999", 99},
  };
  for (const IntCase& c : cases) {
    const XmlNode element = Parse(FromUtf8(std::string("<a n=\"") + c.text + "\"/>"));
    int32_t value = 99;
    // The result is S_OK even for text that is no number; a caller can tell only from the
    // destination.
    EXPECT_EQ(XmlGetInt(element, u"n", value), S_OK);
    EXPECT_EQ(value, c.expected) << '"' << c.text << '"';
  }
}

TEST_F(XmlTest, BooleansAreTrueOrFalseInAnyCase) {
  struct Case {
    const char* text;
    // For words that convert, this is the opposite of the expected value, so a reader that does
    // nothing fails. For the others it equals the expected value, and "0" and "" start at true to
    // show that they do not count as false.
    bool start;
    bool expected;
  };
  const Case cases[] = {{"true", false, true},  {"TRUE", false, true}, {"False", true, false},
                        {"false", true, false}, {"1", false, false},   {"0", true, true},
                        {"yes", false, false},  {"", true, true},      {"true ", false, false}};
  for (const Case& c : cases) {
    const XmlNode element = Parse(FromUtf8(std::string("<a b=\"") + c.text + "\"/>"));
    bool value = c.start;
    EXPECT_EQ(XmlGetBool(element, u"b", value), S_OK);
    EXPECT_EQ(value, c.expected) << '"' << c.text << '"';
  }
}

TEST_F(XmlTest, StringsAreReadWhole) {
  // Far longer than an ordinary value and made of letters that take two bytes each in UTF-8, so a
  // cut at a buffer's end or in the middle of a letter would show.
  const std::u16string longText(5000, u'\u0416');
  const XmlNode element =
      Parse(u"<a s=\"" + longText + u"\" e=\"\" amp=\"a&amp;b &quot;c&quot;\"/>");
  std::u16string value = u"default";
  EXPECT_EQ(XmlGetString(element, u"s", value), S_OK);
  EXPECT_EQ(value, longText);
  // An attribute that is present but empty does overwrite the destination, unlike one that is
  // absent.
  EXPECT_EQ(XmlGetString(element, u"e", value), S_OK);
  EXPECT_EQ(value, u"");
  EXPECT_EQ(XmlGetString(element, u"amp", value), S_OK);
  EXPECT_EQ(value, u"a&b \"c\"");
}

// Values are checked for bytes outside ASCII a word at a time: a letter that needs decoding is
// found at any place of a short or long text, the last byte of a word included.
TEST_F(XmlTest, ALetterOutsideAsciiIsReadAsItselfWhereverItStands) {
  // Tries 210 texts, one for each length up to 20 and each place in it. The letter takes two bytes
  // in UTF-8, so the longest text has 21 bytes and spans more than two words of eight.
  for (size_t length = 1; length <= 20; ++length) {
    for (size_t at = 0; at < length; ++at) {
      std::u16string text(length, u'a');
      text[at] = u'\u00E9';
      const XmlNode element = Parse(u"<a s=\"" + text + u"\"/>");
      std::u16string value;
      EXPECT_EQ(XmlGetString(element, u"s", value), S_OK);
      EXPECT_EQ(value, text) << "length " << length << ", letter at " << at;
    }
  }
}

TEST_F(XmlTest, AbsentAttributesLeaveEveryDestinationAsItWas) {
  const XmlNode element = Parse(u"<a Count=\"3\" flag=\"true\">text</a>");
  int32_t number = 42;
  bool flag = false;
  std::u16string text = u"keep";
  int32_t word = 7;
  // Holds the word that the flag attribute has, so a reader that took the wrong attribute would
  // change the number.
  const XmlEnumEntry table[] = {{1, u"true"}};
  // An element, a null node and a text node: the readers of single attributes treat all three
  // alike.
  for (const XmlNode node : {element, XmlNode(), element.FirstChild()}) {
    for (const std::u16string_view name : {u"count", u"", u"missing"}) {
      EXPECT_EQ(XmlGetInt(node, name, number), S_OK);
      EXPECT_EQ(XmlGetBool(node, name, flag), S_OK);
      EXPECT_EQ(XmlGetString(node, name, text), S_OK);
      EXPECT_EQ(XmlGetEnum(node, name, word, table), S_OK);
    }
    // Only the reader of a whole record tells a node without attributes from an element.
    const XmlField field(u"missing", number);
    // One field passed as a span of length 1. S_FALSE tells the caller that there was no element
    // to read, which is different from an element that lacks the attribute.
    EXPECT_EQ(XmlGetAttributes(node, {&field, 1}), node == element ? S_OK : S_FALSE);
  }
  // Attribute names match exactly ("Count" is not "count"); a text node has no attributes.
  EXPECT_EQ(number, 42);
  EXPECT_EQ(flag, false);
  EXPECT_EQ(text, u"keep");
  EXPECT_EQ(word, 7);
}

// Two words may stand for one value: reading accepts both, and writing uses the first row with the
// value, so 1 becomes "hide" and not "false".
constexpr XmlEnumEntry kAppName[] = {
    {1, u"hide"}, {2, u"right"}, {3, u"bottom"}, {1, u"false"}, {2, u"true"}};

TEST_F(XmlTest, EnumWordsMatchWholeAndWithoutRegardToCase) {
  struct Case {
    const char* text;
    int32_t expected;  // the destination starts at 0
  };
  // Blanks around a word make it unknown, and "2" is not taken as the number behind "right".
  const Case cases[] = {{"right", 2},  {"BOTTOM", 3}, {"True", 2}, {"false", 1},
                        {"right ", 0}, {" hide", 0},  {"", 0},     {"2", 0}};
  for (const Case& c : cases) {
    const XmlNode element = Parse(FromUtf8(std::string("<a w=\"") + c.text + "\"/>"));
    int32_t value = 0;
    EXPECT_EQ(XmlGetEnum(element, u"w", value, kAppName), S_OK);
    EXPECT_EQ(value, c.expected) << '"' << c.text << '"';
  }
}

TEST_F(XmlTest, EnumWordsOutsideAsciiMatchWithTheDevicesLetterCase) {
  const XmlEnumEntry table[] = {{1, u"gr\u00F6\u00DFe"}, {2, u"caf\u00E9"}, {3, u"cafe"}};
  struct Case {
    std::u16string_view text;
    int32_t expected;  // the destination starts at 0
  };
  // Letter case is ignored outside ASCII too, but letters are not reduced to simpler ones: the
  // sharp s does not match "ss", and the word with the accent gives 2 while the one without gives
  // 3. A word that is too short or too long by one letter matches nothing.
  const Case cases[] = {
      {u"GR\u00D6\u00DFE", 1}, {u"grosse", 0}, {u"CAF\u00C9", 2}, {u"CAFE", 3}, {u"caf", 0},
      {u"caf\u00E9s", 0}};
  for (const Case& c : cases) {
    int32_t value = 0;
    EXPECT_EQ(XmlGetEnum(Parse(u"<a w=\"" + std::u16string(c.text) + u"\"/>"), u"w", value, table),
              S_OK);
    EXPECT_EQ(value, c.expected) << ToUtf8(c.text);
  }
}

TEST_F(XmlTest, EnumWordsAreComparedByTheirFirst255Characters) {
  const std::u16string word255(255, u'x');
  const XmlEnumEntry table[] = {{5, word255}, {6, u"recent"}};
  int32_t value = 0;
  // The value has 257 characters and its last two are not compared, so it matches the table's word
  // of 255.
  EXPECT_EQ(XmlGetEnum(Parse(u"<a w=\"" + word255 + u"yz\"/>"), u"w", value, table), S_OK);
  EXPECT_EQ(value, 5);
  value = 0;
  // The limit does not turn a comparison into one of prefixes: the first 255 characters here are
  // "recent" followed by many x, which is not "recent".
  XmlGetEnum(Parse(u"<a w=\"recent" + word255 + u"\"/>"), u"w", value, table);
  EXPECT_EQ(value, 0);
}

TEST_F(XmlTest, OnePassReadsEveryFieldWhateverTheOrderOfTheAttributes) {
  const XmlNode element =
      Parse(u"<a other=\"1\" w=\"BOTTOM\" s=\"text\" B=\"false\" b=\"TRUE\" n=\"-12\"/>");
  int32_t number = 0;
  bool flag = false;
  std::u16string text;
  int32_t word = 0;
  int32_t missing = 5;
  // The fields stand in another order than the attributes, and one has no attribute at all; its 5
  // must remain.
  const XmlField fields[] = {
      {u"n", number}, {u"b", flag}, {u"missing", missing}, {u"s", text}, {u"w", word, kAppName},
  };
  EXPECT_EQ(XmlGetAttributes(element, fields), S_OK);
  EXPECT_EQ(number, -12);
  EXPECT_TRUE(flag);
  EXPECT_EQ(text, u"text");
  EXPECT_EQ(word, 3);
  EXPECT_EQ(missing, 5);
}

// pugixml's look-up by name finds the first attribute of the name, and the file's readers have
// always taken their values from it.
TEST_F(XmlTest, TheFirstAttributeOfANameGivesTheValueEvenWhenItDoesNotConvert) {
  const XmlNode element = Parse(
      u"<a n=\"x\" n=\"5\" w=\"nope\" w=\"hide\" s=\"first\" s=\"second\" b=\"maybe\" "
      u"b=\"true\"/>");
  int32_t number = 7;
  int32_t word = 7;
  std::u16string text;
  bool flag = false;
  const XmlField fields[] = {{u"n", number}, {u"w", word, kAppName}, {u"s", text}, {u"b", flag}};
  EXPECT_EQ(XmlGetAttributes(element, fields), S_OK);
  // The first n is "x", which does not convert. The reader stops there and does not go on to the
  // second one, so the 7 stays.
  EXPECT_EQ(number, 7);
  EXPECT_EQ(word, 7);
  EXPECT_EQ(text, u"first");
  EXPECT_FALSE(flag);

  // Emptied so that the single reader has to fill it again. The checks below repeat the earlier
  // ones, as reading one by one must agree with reading in one pass.
  text.clear();
  EXPECT_EQ(XmlGetInt(element, u"n", number), S_OK);
  EXPECT_EQ(XmlGetEnum(element, u"w", word, kAppName), S_OK);
  EXPECT_EQ(XmlGetString(element, u"s", text), S_OK);
  EXPECT_EQ(XmlGetBool(element, u"b", flag), S_OK);
  EXPECT_EQ(number, 7);
  EXPECT_EQ(word, 7);
  EXPECT_EQ(text, u"first");
  EXPECT_FALSE(flag);
}

// A name is matched as its UTF-8 form, which ends at a zero.
TEST_F(XmlTest, NamesOutsideAsciiAndNamesHoldingAZeroMatchAsTheirUtf8Form) {
  const XmlNode element = Parse(u"<a gr\u00F6\u00DFe=\"3\" n=\"4\" gr=\"5\"/>");
  struct Case {
    std::u16string_view name;
    int32_t expected;  // the destination starts at 0
  };
  using namespace std::string_view_literals;
  // The literals are views with a length, because a plain pointer would end at the zero and hide
  // the case. "n" followed by a zero and more matches the attribute n and gives 4, while a name
  // that begins with a zero is empty and matches nothing. The other rows are a wrong letter case,
  // beginnings of a name, and a name that is too long.
  const Case cases[] = {
      {u"gr\u00F6\u00DFe"sv, 3},
      {u"gr\u00D6\u00DFe"sv, 0},
      {u"gr\u00F6"sv, 0},
      {u"n\0x"sv, 4},
      {u"\0n"sv, 0},
      {u"gr\u00F6\u00DFe\0n"sv, 3},
      {u"g"sv, 0},
      {u"nn"sv, 0},
  };
  for (const Case& c : cases) {
    int32_t value = 0;
    const XmlField field(c.name, value);
    EXPECT_EQ(XmlGetAttributes(element, {&field, 1}), S_OK);
    EXPECT_EQ(value, c.expected) << ToUtf8(c.name);
  }
}

TEST_F(XmlTest, EveryFieldIsReadHoweverManyThereAre) {
  // Many more fields than a record would have, to go past any fixed number the reader might keep
  // room for.
  constexpr int kCount = 150;
  std::u16string text = u"<a";
  for (int i = 0; i < kCount; ++i) {
    const std::string number = std::to_string(i), value = std::to_string(i * 2);
    text.append(u" f")
        .append(FromUtf8(number))
        .append(u"=\"")
        .append(FromUtf8(value))
        .append(u"\"");
  }
  const XmlNode element = Parse(text + u"/>");
  std::vector<std::u16string> names;
  // The names run backwards, so no field has its attribute at the same place. Field 0 asks for
  // f149 and gets 298, and field 149 asks for f0 and gets 0.
  for (int i = kCount - 1; i >= 0; --i)
    names.push_back(std::u16string(u"f").append(FromUtf8(std::to_string(i))));
  // Has its full size before the fields are bound to its elements; growing it afterwards could
  // move the destinations away.
  std::vector<int32_t> values(kCount, -1);
  std::vector<XmlField> fields;
  for (int i = 0; i < kCount; ++i) fields.emplace_back(names[i], values[i]);
  EXPECT_EQ(XmlGetAttributes(element, fields), S_OK);
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(values[i], (kCount - 1 - i) * 2) << i;
}

// --- Writers -------------------------------------------------------------------------------------

TEST_F(XmlTest, WritersProduceTheirTexts) {
  const XmlNode element = Parse(u"<a/>");
  EXPECT_EQ(XmlSetInt(element, u"neg", -12), S_OK);
  EXPECT_EQ(XmlSetInt(element, u"min", -2147483647 - 1), S_OK);
  EXPECT_EQ(XmlSetBool(element, u"yes", true), S_OK);
  EXPECT_EQ(XmlSetBool(element, u"no", false), S_OK);
  EXPECT_EQ(XmlSetString(element, u"empty", u""), S_OK);
  EXPECT_EQ(XmlSetString(element, u"text", u"\u0416 <&> \"q\" 'a'"), S_OK);
  EXPECT_EQ(XmlSetEnum(element, u"appname", 2, kAppName), S_OK);  // first row with 2
  // In an attribute value the signs <, & and the double quote are escaped, while > and the single
  // quote stay as they are. The two bytes before the first blank are the UTF-8 form of the letter.
  EXPECT_EQ(Saved(),
            "<a neg=\"-12\" min=\"-2147483648\" yes=\"true\" no=\"false\" empty=\"\" "
            "text=\"\xD0\x96 &lt;&amp;> &quot;q&quot; 'a'\" appname=\"right\"/>");
}

TEST_F(XmlTest, AnUnknownEnumValueWritesNothingAndReportsOne) {
  const XmlNode element = Parse(u"<a/>");
  // As an HRESULT, 1 counts as success, so a test with SUCCEEDED would not notice that nothing was
  // written.
  EXPECT_EQ(XmlSetEnum(element, u"appname", 0, kAppName), 1);
  EXPECT_EQ(Saved(), "<a/>");
}

// The attribute keeps its place among the others and only its value changes, so rewriting a
// setting does not reorder the element.
TEST_F(XmlTest, WritingAnExistingAttributeReplacesItInPlace) {
  const XmlNode element = Parse(u"<a x=\"1\" y=\"2\" z=\"3\"/>");
  EXPECT_EQ(XmlSetInt(element, u"y", 20), S_OK);
  EXPECT_EQ(XmlSetString(element, u"Y", u"new"), S_OK);  // another name: appended
  EXPECT_EQ(Saved(), "<a x=\"1\" y=\"20\" z=\"3\" Y=\"new\"/>");
}

TEST_F(XmlTest, ABatchOfValuesWritesAsTheWritersDoOneByOne) {
  // The third value has no word in its table and the fourth has an empty name, so neither is
  // written. Attributes that already exist keep their place, like z in the second case, and new
  // ones follow in the order of the batch.
  const XmlValue values[] = {
      {u"x", 1}, {u"y", u"two"}, {u"appname", 0, kAppName}, {u"", u"none"}, {u"z", true}};
  const struct {
    const char16_t* element;
    const char* saved;
  } cases[] = {
      {u"<a/>", "<a x=\"1\" y=\"two\" z=\"true\"/>"},
      {u"<a z=\"old\" w=\"kept\"/>", "<a z=\"true\" w=\"kept\" x=\"1\" y=\"two\"/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    // The unknown enumeration value writes nothing and makes the result 1.
    EXPECT_EQ(XmlSetAttributes(Parse(c.element), values), 1);
    EXPECT_EQ(Saved(), c.saved);
  }
}

TEST_F(XmlTest, WritersIgnoreNullNodesTextNodesAndEmptyNames) {
  const XmlNode element = Parse(u"<a>text</a>");
  const struct {
    XmlNode node;
    std::u16string_view name;
  } targets[] = {{XmlNode(), u"n"}, {element.FirstChild(), u"n"}, {element, u""}};
  for (const auto& target : targets) {
    EXPECT_EQ(XmlSetInt(target.node, target.name, 1), S_OK);
    EXPECT_EQ(XmlSetBool(target.node, target.name, true), S_OK);
    EXPECT_EQ(XmlSetString(target.node, target.name, u"v"), S_OK);
    // 5 is not in the table, yet the result is S_OK and not 1: a target that cannot be written to
    // is passed over before the value is looked up.
    EXPECT_EQ(XmlSetEnum(target.node, target.name, 5, kAppName), S_OK);
  }
  EXPECT_EQ(Saved(), "<a>text</a>");
}

TEST_F(XmlTest, NamesOfElementsCompareWithoutRegardToCase) {
  const XmlNode element = Parse(u"<TabSet><Shortcut/></TabSet>");
  EXPECT_TRUE(XmlNameIs(element, u"tabset"));
  EXPECT_TRUE(XmlNameIs(element.FirstChild(), u"SHORTCUT"));
  EXPECT_FALSE(XmlNameIs(element, u"tab"));
  // A null node has no name, which is not the same as having an empty one.
  EXPECT_FALSE(XmlNameIs(XmlNode(), u""));
}

TEST_F(XmlTest, NamesOutsideAsciiCompareWithTheDevicesLetterCase) {
  struct Case {
    std::u16string_view element;
    std::u16string_view name;
    bool expected;
  };
  using namespace std::string_view_literals;
  // The comparison covers the full length of both names. "tabset" with a zero behind it is
  // therefore another name, unlike the attribute names above, which end at a zero. Upper and lower
  // case match for Latin and Cyrillic letters alike, but an accent always makes a difference, and
  // so does one letter more or less.
  const Case cases[] = {
      {u"Gr\u00F6\u00DFe", u"GR\u00D6\u00DFE", true},
      {u"gr\u00F6\u00DFe", u"grosse", false},
      {u"\u0414\u043E\u043C", u"\u0434\u041E\u041C", true},
      {u"tab\u00E4", u"TAB\u00C4", true},
      {u"tab\u00E4", u"TAB", false},
      {u"tab", u"tab\u00E4", false},
      {u"a", u"\u00E1", false},
      // The bytes of "\u00E4" in UTF-8, read as units, are another name.
      {u"\u00E4", u"\u00C3\u00A4", false},
      {u"tabset", u"tabsetx", false},
      {u"tabsetx", u"tabset", false},
      {u"tabset", u"tabset\0"sv, false},
      {u"tabset", u"", false},
  };
  for (const Case& c : cases) {
    XmlDocument document;
    const XmlNode element = document.CreateElement(c.element);
    EXPECT_EQ(XmlNameIs(element, c.name), c.expected)
        << ToUtf8(c.element) << " / " << ToUtf8(c.name);
  }
}

// --- Serialised form -----------------------------------------------------------------------------

// The configuration file as the records build it.
void BuildConfiguration(XmlDocument& doc) {
  ASSERT_TRUE(doc.AppendChild(doc.CreateProcessingInstruction(u"xml", u"version='1.0'")));
  const XmlNode tabset = doc.CreateElement(u"tabset");
  ASSERT_TRUE(doc.SetDocumentElement(tabset));
  XmlSetString(tabset, u"sort", u"recent");
  XmlSetInt(tabset, u"showicons", 5);

  const XmlNode tab = doc.CreateElement(u"tab");
  XmlSetString(tab, u"caption", u"Main");
  for (const char16_t* target : {u"\\Windows\\calc.exe", u"%CSIDL_PROGRAMS%"}) {
    const XmlNode shortcut = doc.CreateElement(u"shortcut");
    XmlSetString(shortcut, u"cmd", u"file");
    XmlSetString(shortcut, u"target", target);
    // Two tabs, because the record sits inside a tab element that is itself indented by one.
    ASSERT_EQ(XmlAppendText(tab, u"\r\n\t\t"), S_OK);
    ASSERT_TRUE(tab.AppendChild(shortcut));
  }
  // The break before the closing tag; the next line then indents the tab element within its
  // parent, before that element is appended.
  XmlAppendText(tab, u"\r\n\t");
  XmlAppendText(tabset, u"\r\n\t");
  tabset.AppendChild(tab);

  // A tab without children, which has to be written as an element that closes itself.
  const XmlNode empty = doc.CreateElement(u"tab");
  XmlSetString(empty, u"caption", u"");
  XmlAppendText(tabset, u"\r\n\t");
  tabset.AppendChild(empty);
  XmlAppendText(tabset, u"\r\n");
}

// The line break after the declaration comes from the writer, since no text node was added there;
// the others are the text nodes built above. Nothing follows the closing tag, not even a line
// break.
constexpr char kConfiguration[] =
    "<?xml version='1.0'?>\r\n"
    "<tabset sort=\"recent\" showicons=\"5\">\r\n"
    "\t<tab caption=\"Main\">\r\n"
    "\t\t<shortcut cmd=\"file\" target=\"\\Windows\\calc.exe\"/>\r\n"
    "\t\t<shortcut cmd=\"file\" target=\"%CSIDL_PROGRAMS%\"/>\r\n"
    "\t</tab>\r\n"
    "\t<tab caption=\"\"/>\r\n"
    "</tabset>";

TEST_F(XmlTest, SavesTheConfigurationByteForByte) {
  tstest::TempDevice device;
  BuildConfiguration(doc);
  EXPECT_EQ(Saved(), kConfiguration);
  ASSERT_EQ(XmlSave(doc, u"\\Program Files\\Tamsel\\data.xml"), S_OK);
  std::string bytes;
  ASSERT_TRUE(platform::files::ReadFile(u"\\Program Files\\Tamsel\\data.xml", bytes));
  // The file holds the same bytes as the saved text, so no byte-order mark or final line break is
  // added on the way.
  EXPECT_EQ(bytes, kConfiguration);
}

TEST_F(XmlTest, LoadsWhatItSavedAndKeepsEveryOtherNode) {
  tstest::TempDevice device;
  device.WriteFile(u"\\Windows\\scheme.home.xml",
                   "<?xml version=\"1.0\"?>\n<!-- stock -->\n<home>\n\t<title lang=\"1033\">"
                   "Stock &amp; more</title>\n\t<plugin clsid=\"{A}\"><?keep this?></plugin>\n"
                   "</home>");
  EXPECT_EQ(XmlLoad(doc, u"\\Windows\\scheme.home.xml"), S_OK);
  // Between the nodes at the top of the document the writer puts its own \r\n, whatever the file
  // had. Inside the root element the white space is kept as text, so the plain \n remains there.
  EXPECT_EQ(Saved(),
            "<?xml version=\"1.0\"?>\r\n<!-- stock -->\r\n<home>\n\t<title lang=\"1033\">"
            "Stock &amp; more</title>\n\t<plugin clsid=\"{A}\"><?keep this?></plugin>\n</home>");
  const XmlNode home = doc.DocumentElement();
  EXPECT_TRUE(XmlNameIs(home, u"home"));
  // The first child is the line break and tab before the title, so the title is the second.
  EXPECT_EQ(home.FirstChild().NextSibling().Text(), u"Stock & more");
}

TEST_F(XmlTest, AMissingOrBrokenFileLoadsAsAnEmptyDocument) {
  tstest::TempDevice device;
  device.WriteFile(u"\\Windows\\broken.xml", "<tabset><tab></tabset>");
  for (const std::u16string_view path : {u"\\Windows\\broken.xml", u"\\Windows\\missing.xml"}) {
    // Gives the document old content first, to see that a load which fails empties it and does not
    // leave the previous file's nodes behind.
    Parse(u"<old/>");
    // Success is reported for a missing and for a broken file alike. A caller has to look at
    // whether the document is empty, while XmlLoadText tells by its result.
    EXPECT_EQ(XmlLoad(doc, path), S_OK);
    EXPECT_FALSE(doc.FirstChild());
    EXPECT_EQ(Saved(), "");
  }
}

// The document without the text nodes that hold only white space.
void DropBlankText(XmlNode node) {
  for (XmlNode child = node.FirstChild(); child;) {
    // Fetched before the child may be removed, because a removed node no longer leads to its
    // neighbours.
    const XmlNode next = child.NextSibling();
    if (child.IsText() && child.Text().find_first_not_of(u" \t\r\n") == std::u16string::npos) {
      node.RemoveChild(child);
    } else {
      // Text that is not blank also comes here; it has no children, so the call ends at once.
      DropBlankText(child);
    }
    child = next;
  }
}

TEST_F(XmlTest, LoadingOnlyTheElementsParsesExactlyTheSameFiles) {
  // The rows mix sound files with doubtful ones: a declaration or document type inside the root,
  // an unclosed comment or element, two roots, text at the top, a repeated attribute, a cut-off
  // UTF-8 letter, and files that are blank or empty. The test does not say which of them parse,
  // only that both loaders agree.
  const char* const texts[] = {
      "<?xml version='1.0'?>\r\n<tabset mode='multiline'>\r\n\t<tab caption='A'>\r\n\t\t"
      "<shortcut target='x'/>\r\n\t</tab>\r\n</tabset>\r\n",
      "<tabset><?xml version='1.0'?></tabset>",
      "<tabset><?XML?></tabset>",
      "<tabset><!DOCTYPE tabset></tabset>",
      "<!DOCTYPE tabset><tabset/>",
      "<!-- note --><tabset> <!-- open </tabset>",
      "<tabset> text <![CDATA[ x ]]> <tab/> </tabset>",
      "<?tabset data?> <tabset/>",
      "<tabset><tab></tabset>",
      "<tabset/><tab/>",
      "text <tabset/>",
      "<tabset a='1' a='2'> </tabset> ",
      "<tabset>\xC3</tabset>",
      "   ",
      "",
  };
  tstest::TempDevice device;
  for (const char* text : texts) {
    device.WriteFile(u"\\Windows\\t.xml", text);
    XmlDocument full;
    XmlDocument elements;
    EXPECT_EQ(XmlLoad(full, u"\\Windows\\t.xml"), S_OK);
    EXPECT_EQ(XmlLoadElements(elements, u"\\Windows\\t.xml"), S_OK);
    // Compared before the blank text is dropped, as both loaders must agree on whether there is a
    // document at all.
    EXPECT_EQ(bool(full.FirstChild()), bool(elements.FirstChild())) << text;
    // Only the full load is stripped: XmlLoadElements is expected to have left blank text out by
    // itself.
    DropBlankText(full.Root());
    EXPECT_EQ(ToUtf8(XmlSaveText(elements)), ToUtf8(XmlSaveText(full))) << text;
  }
}

// The reader decodes a file as its byte-order mark or its ISO-8859-1 declaration says; the writer
// writes UTF-8 and makes the declaration say so. A file that declares an encoding the reader does
// not know, over bytes outside ASCII, is marked as not read as declared.
TEST_F(XmlTest, AFileReadFromAnotherEncodingIsSavedAsUtf8UnderADeclarationThatSaysSo) {
  const std::string declaredUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  const struct {
    const char* what;
    std::string bytes;
    bool asDeclared;
    // Left empty for files that are not read as declared, because their saved text is not
    // compared.
    std::string saved;
  } cases[] = {
      {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<home a=\"\xC4\"/>", true,
       declaredUtf8 + "<home a=\"\xC3\x84\"/>"},
      {"UTF-16",
       tstest::Encode(u"<?xml version='1.0' encoding='UTF-16'?>\n<h a='\u00C4'/>",
                      tstest::Encoding::Utf16LeWithMark),
       true, declaredUtf8 + "<h a=\"\xC3\x84\"/>"},
      {"UTF-8 keeps its own spelling",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?><h a=\"\xC3\x84\"/>", true,
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<h a=\"\xC3\x84\"/>"},
      {"an unknown encoding over ASCII", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><h/>",
       true, declaredUtf8 + "<h/>"},
      {"a character reference is ASCII",
       "<?xml version=\"1.0\" encoding=\"windows-1252\"?><h a=\"&#xC4;\"/>", true,
       declaredUtf8 + "<h a=\"\xC3\x84\"/>"},
      {"an unknown encoding over another byte",
       "<?xml version=\"1.0\" encoding=\"windows-1252\"?><h a=\"\xC4\"/>", false, ""},
      {"UTF-16 declared over 8-bit bytes",
       "<?xml version=\"1.0\" encoding=\"UTF-16\"?><h a=\"\xC3\x84\"/>", false, ""},
  };
  tstest::TempDevice device;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    device.WriteFile(u"\\Windows\\encoded.xml", c.bytes);
    // The load reports success even when the encoding was not understood, so a caller that means
    // to save the file again has to ask XmlLoadedAsDeclared first.
    EXPECT_EQ(XmlLoad(doc, u"\\Windows\\encoded.xml"), S_OK);
    EXPECT_EQ(XmlLoadedAsDeclared(doc), c.asDeclared);
    if (c.asDeclared) {
      EXPECT_EQ(Saved(), c.saved);
    }
  }
  // A text holds characters, not bytes: its declaration has nothing to misread.
  EXPECT_EQ(XmlLoadText(doc, u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><h a=\"\u00C4\"/>"),
            S_OK);
  EXPECT_TRUE(XmlLoadedAsDeclared(doc));
  EXPECT_EQ(Saved(), declaredUtf8 + "<h a=\"\xC3\x84\"/>");
}

TEST_F(XmlTest, LoadingFromTextReportsWhetherItParsed) {
  EXPECT_EQ(XmlLoadText(doc, u"<home><default/></home>"), S_OK);
  EXPECT_TRUE(XmlNameIs(doc.DocumentElement(), u"home"));
  EXPECT_EQ(XmlLoadText(doc, u"<home><default></home>"), S_FALSE);
  // A text that does not parse also removes the document loaded before it.
  EXPECT_FALSE(doc.FirstChild());
}

TEST_F(XmlTest, AFailedSaveLeavesWhatWasThere) {
  tstest::TempDevice device;
  // Puts a file below the path that is to be saved, which makes data.xml a folder that a file
  // cannot replace.
  device.WriteFile(u"\\Program Files\\Tamsel\\data.xml\\inside.txt", "kept");
  Parse(u"<tabset/>");
  EXPECT_EQ(XmlSave(doc, u"\\Program Files\\Tamsel\\data.xml"), E_FAIL);
  std::string bytes;
  ASSERT_TRUE(platform::files::ReadFile(u"\\Program Files\\Tamsel\\data.xml\\inside.txt", bytes));
  EXPECT_EQ(bytes, "kept");
  // A missing folder is not created by saving; the call fails.
  EXPECT_EQ(XmlSave(doc, u"\\No Such Folder\\data.xml"), E_FAIL);
}

TEST_F(XmlTest, ASaveReplacesTheOldFile) {
  tstest::TempDevice device;
  // Longer than the new content, so a save that wrote over the old bytes without cutting the file
  // would leave a tail.
  device.WriteFile(u"\\Program Files\\Tamsel\\data.xml", "<old>a much longer old content</old>");
  Parse(u"<new/>");
  ASSERT_EQ(XmlSave(doc, u"\\Program Files\\Tamsel\\data.xml"), S_OK);
  std::string bytes;
  ASSERT_TRUE(platform::files::ReadFile(u"\\Program Files\\Tamsel\\data.xml", bytes));
  EXPECT_EQ(bytes, "<new/>");
}

// A null parent gives 1, which is again a success code as an HRESULT, so the result has to be
// compared with S_OK.
TEST_F(XmlTest, AppendTextNeedsAParent) { EXPECT_EQ(XmlAppendText(XmlNode(), u"\r\n"), 1); }

TEST(XmlCreateDocument, GivesAnEmptyDocument) {
  const std::unique_ptr<XmlDocument> doc = XmlCreateDocument();
  ASSERT_TRUE(doc);
  EXPECT_FALSE(doc->FirstChild());
  EXPECT_FALSE(doc->DocumentElement());
  // The root is the document node itself and exists even when there is no element, which is why
  // DocumentElement is null here and Root is not.
  EXPECT_TRUE(doc->Root().IsDocument());
  EXPECT_EQ(XmlSaveText(*doc), u"");
}

}  // namespace
}  // namespace ts
