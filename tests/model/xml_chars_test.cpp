// Whatever the model puts into a document, the saved file is well-formed XML 1.0 and loads again.
#include <gtest/gtest.h>

#include <string>

#include "model/xml.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/temp_device.h"

namespace ts {
namespace {

constexpr std::u16string_view kFile = u"\\Application Data\\Home\\chars.xml";

// The gaps between the ranges shut out most control characters, the surrogates D800 to DFFF, and
// FFFE and FFFF.
bool IsXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The first character of the bytes, or of their character references, that XML 1.0 cannot hold,
// described; empty when there is none. Only well-formed UTF-8 passes.
std::string FirstForbidden(const std::string& bytes) {
  for (size_t pos = 0; pos < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    // The lead byte alone gives the length. A stray continuation byte such as 0x80 counts as 2
    // here and is left to the re-encoding check below.
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    const std::u16string unit = platform::text::FromUtf8(bytes.substr(pos, length));
    // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. Nothing decoded
    // becomes 0, which is forbidden as well.
    char32_t c = unit.size() == 2 ? 0x10000 + ((unit[0] - 0xD800) << 10) + (unit[1] - 0xDC00)
                 : unit.empty()   ? 0
                                  : unit[0];
    // Encoding the character again must give the same bytes; otherwise c becomes 0xFFFE, which
    // IsXmlChar refuses, so the position is reported.
    if (platform::text::ToUtf8(unit) != bytes.substr(pos, length)) c = 0xFFFE;  // not UTF-8
    // A reference is judged by the number it names, so one for 0x1F counts as forbidden though its
    // own bytes are plain ASCII. The number ends at the semicolon, and the loop then walks over
    // the rest of the reference as ordinary characters.
    if (bytes.compare(pos, 2, "&#") == 0) {
      const bool hex = bytes.compare(pos, 3, "&#x") == 0;
      c = static_cast<char32_t>(
          std::stoul(bytes.substr(pos + (hex ? 3 : 2)), nullptr, hex ? 16 : 10));
    }
    if (!IsXmlChar(c)) return "U+" + std::to_string(c) + " at " + std::to_string(pos);
    pos += length;
  }
  return "";
}

// Each forbidden unit turns into one U+FFFD, so five control characters give five. A lone
// surrogate counts as forbidden, while a proper pair, a tab and U+007F pass unchanged.
TEST(XmlChars, CharactersXmlCannotHoldAreSavedAsReplacementCharacters) {
  struct Case {
    std::u16string value;
    std::u16string loaded;
  };
  const Case cases[] = {
      {u"a\uFFFFb", u"a\uFFFDb"},
      {u"\uFFFE", u"\uFFFD"},
      {std::u16string(u"\x01\x08\x0B\x0C\x1F"), u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {std::u16string(u"x") + char16_t(0xD800) + u"y", u"x\uFFFDy"},
      {std::u16string(1, char16_t(0xDC00)), u"\uFFFD"},
      {u"kept \t\u007F\uFFFD\U0001F600\u00E9", u"kept \t\u007F\uFFFD\U0001F600\u00E9"},
  };
  tstest::TempDevice device;
  // A parsed document and one built node by node are saved by different paths.
  for (const bool parsed : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(platform::text::ToUtf8(c.loaded) + (parsed ? " parsed" : " built"));
      XmlDocument doc;
      if (parsed) {
        ASSERT_EQ(XmlLoadText(doc, u"<tabset><tab/></tabset>"), S_OK);
      } else {
        ASSERT_TRUE(doc.SetDocumentElement(doc.CreateElement(u"tabset")));
        ASSERT_TRUE(doc.DocumentElement().AppendChild(doc.CreateElement(u"tab")));
      }
      const XmlNode tab = doc.DocumentElement().FirstChild();
      // The value goes in both as an attribute and as text, since either place could let a
      // forbidden character through.
      ASSERT_EQ(XmlSetString(tab, u"caption", c.value), S_OK);
      ASSERT_EQ(XmlAppendText(tab, c.value), S_OK);
      ASSERT_EQ(XmlSave(doc, kFile), S_OK);

      std::string bytes;
      ASSERT_TRUE(platform::files::ReadFile(kFile, bytes));
      EXPECT_EQ(FirstForbidden(bytes), "") << bytes;
      XmlDocument loaded;
      ASSERT_EQ(XmlLoad(loaded, kFile), S_OK);
      const XmlNode loadedTab = loaded.DocumentElement().FirstChild();
      std::u16string caption;
      EXPECT_EQ(XmlGetString(loadedTab, u"caption", caption), S_OK);
      EXPECT_EQ(caption, c.loaded);
      EXPECT_EQ(loadedTab.FirstChild().Text(), c.loaded);
    }
}

// The file holds a C3 cut short by a bracket, the well-formed but forbidden U+FFFF, and an FF,
// which UTF-8 has no use for. Loading still succeeds, and each of the three is saved as EF BF BD
// while the bracket survives.
TEST(XmlChars, BytesOfABrokenFileAreNotSavedAgainAsTheyCame) {
  tstest::TempDevice device;
  device.WriteFile(kFile, "<tabset caption=\"\xC3(\xEF\xBF\xBF\">\xFF</tabset>");
  XmlDocument doc;
  ASSERT_EQ(XmlLoad(doc, kFile), S_OK);
  ASSERT_EQ(XmlSave(doc, kFile), S_OK);
  std::string bytes;
  ASSERT_TRUE(platform::files::ReadFile(kFile, bytes));
  EXPECT_EQ(bytes, "<tabset caption=\"\xEF\xBF\xBD(\xEF\xBF\xBD\">\xEF\xBF\xBD</tabset>");
}

}  // namespace
}  // namespace ts
