/*
 * Checks how the plugin's parameters are read from scheme XML and how they are stored in a stream.
 * Reading layers its sources: built-in defaults first, then the default element, the plugin's own
 * attributes and its background child, each overriding the one before. The stream tests compare
 * the saved bytes exactly, load them back, and check that a block of the wrong size is refused.
 */
#include "plugin/plugin_param.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/xml.h"
#include "platform/streams.h"

namespace ts {
namespace {

// An element of a parsed scheme; the document lives as long as the test.
class ParamTest : public ::testing::Test {
 protected:
  // The returned node belongs to a document kept in docs_. Holding each document by unique_ptr
  // keeps its address fixed when a second call makes the vector grow.
  XmlNode Element(std::u16string_view text) {
    docs_.push_back(XmlCreateDocument());
    EXPECT_EQ(XmlLoadText(*docs_.back(), text), S_OK);
    return docs_.back()->DocumentElement();
  }

  CPluginParam param_;
  std::vector<std::unique_ptr<XmlDocument>> docs_;
};

TEST_F(ParamTest, AnElementWithoutAttributesGivesTheDefaults) {
  // The empty node stands for a scheme without a default element.
  ASSERT_EQ(param_.ReadFromXml(Element(u"<plugin/>"), XmlNode()), S_OK);
  const PluginParamBlock& b = param_.block;
  EXPECT_EQ(b.height, 0);
  EXPECT_EQ(b.paddingLeft, 4);
  EXPECT_EQ(b.paddingRight, 4);
  EXPECT_EQ(b.paddingTop, 2);
  EXPECT_EQ(b.paddingBottom, 2);
  EXPECT_EQ(b.bBorderWidth, 1);
  EXPECT_EQ(b.fontSize, 0);
  EXPECT_EQ(b.pos, kPosNone);
  EXPECT_EQ(b.index, 0);
  EXPECT_EQ(param_.name, u"data");
  EXPECT_EQ(param_.fontFace, u"");
  EXPECT_EQ(param_.fontWeight, u"");
  EXPECT_EQ(param_.borderColor.text, u"");
  EXPECT_FALSE(param_.IsBold());
}

// Every value differs from its default, so an attribute that was skipped would show. "Middle" and
// "BOLD" also show that capitals are accepted in these values.
TEST_F(ParamTest, EveryAttributeIsRead) {
  ASSERT_EQ(param_.ReadFromXml(
                Element(u"<plugin name='work' b-border-color='#00FF00' height='30' "
                        u"padding-left='1' padding-right='2' padding-top='3' padding-bottom='5' "
                        u"b-border-width='6' font-face='Tahoma' font-size='12' "
                        u"font-weight='BOLD' pos='Middle' index='7'/>"),
                XmlNode()),
            S_OK);
  const PluginParamBlock& b = param_.block;
  EXPECT_EQ(param_.name, u"work");
  EXPECT_EQ(param_.borderColor.text, u"#00FF00");
  EXPECT_EQ(param_.borderColor.value, kNoColour);  // resolved later, by the home screen
  EXPECT_EQ(b.height, 30);
  EXPECT_EQ(b.paddingLeft, 1);
  EXPECT_EQ(b.paddingRight, 2);
  EXPECT_EQ(b.paddingTop, 3);
  EXPECT_EQ(b.paddingBottom, 5);
  EXPECT_EQ(b.bBorderWidth, 6);
  EXPECT_EQ(param_.fontFace, u"Tahoma");
  EXPECT_EQ(b.fontSize, 12);
  EXPECT_TRUE(param_.IsBold());
  EXPECT_EQ(b.pos, kPosMiddle);
  EXPECT_EQ(b.index, 7);
}

// Each of the three texts fails in its own way: an unknown word, a number with a letter in front,
// and an empty string. The values of the default element, which were read earlier, stay in force.
TEST_F(ParamTest, TextsThatDoNotConvertLeaveTheFieldsAlone) {
  const XmlNode defaults = Element(u"<default pos='last' index='3' height='9'/>");
  ASSERT_EQ(param_.ReadFromXml(Element(u"<plugin pos='centre' index='x1' height=''/>"), defaults),
            S_OK);
  EXPECT_EQ(param_.block.pos, kPosLast);
  EXPECT_EQ(param_.block.index, 3);
  EXPECT_EQ(param_.block.height, 9);
}

TEST_F(ParamTest, TheOwnElementOverridesTheDefaultAndBackgroundOverridesBoth) {
  const XmlNode defaults = Element(u"<default padding-left='7' padding-top='8' name='work'/>");
  const XmlNode own = Element(
      u"<plugin padding-left='9' name=''>"
      u"<format padding-top='1'/>"
      u"<Background padding-top='11' pos='first' b-border-color='#123456'/>"
      u"</plugin>");
  // The left padding goes from 4 to 7 to 9. The top padding goes from 2 to 8 and then to 11,
  // because the child with the value 1 is skipped.
  ASSERT_EQ(param_.ReadFromXml(own, defaults), S_OK);
  EXPECT_EQ(param_.block.paddingLeft, 9);
  EXPECT_EQ(param_.block.paddingTop, 11);  // "format" is not read, "Background" is
  EXPECT_EQ(param_.block.pos, kPosFirst);
  EXPECT_EQ(param_.borderColor.text, u"#123456");
  EXPECT_EQ(param_.name, u"data");  // the empty name was read, then replaced
}

// One object can be read twice. Height and padding go back to 0 and 4 when the second element
// lacks them, but the font size of 3 carries over.
TEST_F(ParamTest, ReadingAgainStartsFromTheReadingDefaults) {
  ASSERT_EQ(param_.ReadFromXml(Element(u"<plugin height='5' padding-left='1' font-size='3'/>"),
                               XmlNode()),
            S_OK);
  ASSERT_EQ(param_.ReadFromXml(Element(u"<plugin/>"), XmlNode()), S_OK);
  EXPECT_EQ(param_.block.height, 0);
  EXPECT_EQ(param_.block.paddingLeft, 4);
  EXPECT_EQ(param_.block.fontSize, 3);  // not among the values reading starts from
}

// Pins the exact byte layout, since a change in it would make streams that are already saved
// unreadable.
TEST_F(ParamTest, TheStreamFormIsTheMarkerTheBlockAndTheTexts) {
  param_.block = {30, 1, 2, 3, 5, 6, 12, kPosMiddle, -7};
  param_.name = u"ab";
  param_.fontWeight = u"bold";
  param_.borderColor.SetText(u"#FF0000");
  ComPtr<IStream> stream = platform::streams::CreateMemoryStream();
  ASSERT_EQ(param_.Save(stream.Get()), S_OK);

  // The block is preceded by its size: nine 32-bit fields make 36 bytes.
  std::vector<uint8_t> expected = {0x73, 0x72, 36, 0, 0, 0};
  // The position is written as the plain number 2 rather than by its constant, so renumbering the
  // constant would fail here.
  for (const int32_t value : {30, 1, 2, 3, 5, 6, 12, 2, -7}) {
    for (int shift = 0; shift < 32; shift += 8) {
      // Little-endian, lowest byte first. The cast to unsigned gives -7 as 0xFFFFFFF9, which
      // becomes F9 FF FF FF.
      expected.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
    }
  }
  // Each text is a marker, a four-byte count and two bytes per character. The count is in
  // characters, not bytes: "ab" announces 2 and takes 4 bytes. An empty text still writes its
  // marker and a zero count.
  const std::vector<uint8_t> texts = {0x71, 2,    0,   0, 0, 'a', 0, 'b', 0,  // name
                                      0x71, 0,    0,   0, 0,                  // font-face
                                      0x71, 4,    0,   0, 0, 'b', 0, 'o', 0,
                                      'l',  0,    'd', 0,         // font-weight
                                      0x73, 0x71, 7,   0, 0, 0};  // the colour's marker and text
  expected.insert(expected.end(), texts.begin(), texts.end());
  for (const char c : std::string("#FF0000")) {
    expected.push_back(static_cast<uint8_t>(c));
    expected.push_back(0);
  }
  const std::vector<uint8_t> bytes = platform::streams::MemoryStreamBytes(stream.Get());
  EXPECT_EQ(bytes, expected);

  // A fresh object, so the values checked below can only come from the stream.
  CPluginParam loaded;
  ComPtr<IStream> back = platform::streams::CreateMemoryStream(bytes);
  ASSERT_EQ(loaded.Load(back.Get()), S_OK);
  EXPECT_EQ(loaded.block.height, 30);
  EXPECT_EQ(loaded.block.pos, kPosMiddle);
  EXPECT_EQ(loaded.block.index, -7);
  EXPECT_EQ(loaded.name, u"ab");
  EXPECT_EQ(loaded.fontWeight, u"bold");
  EXPECT_EQ(loaded.borderColor.text, u"#FF0000");
}

// The size field announces 32 where the block has 36 bytes. Load must compare the two rather than
// read a block of whatever size is given.
TEST_F(ParamTest, ABlockOfAnotherSizeIsRejected) {
  std::vector<uint8_t> bytes = {0x73, 0x72, 32, 0, 0, 0};
  bytes.resize(bytes.size() + 32 + 64, 0);  // the block and more than enough for the rest
  ComPtr<IStream> stream = platform::streams::CreateMemoryStream(bytes);
  EXPECT_EQ(param_.Load(stream.Get()), E_FAIL);
}

}  // namespace
}  // namespace ts
