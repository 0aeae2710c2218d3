// A scheme in any encoding a person may meet, applied by the installer: the copy is UTF-8 and
// says so, and a strict reader that honours the declaration (libxml2) reads every character of
// the source back from it.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <string>
#include <vector>

#include "contract/plugin_clsid.h"
#include "installer/scheme_generation.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/encoded_text.h"
#include "support/temp_device.h"

namespace ts {
namespace {

using tstest::Encoding;

constexpr std::u16string_view kSource = u"\\Windows\\encoded.home.xml";
constexpr std::u16string_view kTarget = u"\\Application Data\\Home\\TShortcut.home.xml";
constexpr std::string_view kPreviousGenerated = "<home><title>previous</title></home>";

// Characters outside ASCII in names, attributes, texts and a comment; the band's own texts go
// into the title and the author, so those are not among what must come through.
std::u16string SchemeText(std::u16string_view declaration, std::u16string_view more) {
  return std::u16string(declaration) +
         u"<home><title lang=\"1031\">Startbildschirm</title><author>Jürgen</author>\n"
         u"<!-- Grüße, ½ -->\n"
         u"<default font-face=\"\u00C4rial\" font-size=\"14\"/>\n"
         u"<plugin clsid=\"{837FC251-FE69-43ad-84E0-EBCEDEBA0884}\" height=\"40\"/>\n"
         u"<plugin clsid=\"{A}\" label=\"Café ÿ ß\u00A0«»\"><background>Öl é</background>"
         u"<n\u00E4me/></plugin>" +
         std::u16string(more) + u"</home>";
}

constexpr std::u16string_view kBeyondLatin1 =
    u"<plugin clsid=\"{B}\" label=\"Ω 日本語 \U0001F600\"/>";

// What a strict reader gives: the document, or null with the reasons it gave.
struct StrictRead {
  xmlDocPtr doc = nullptr;
  std::string errors;
  ~StrictRead() { xmlFreeDoc(doc); }
};

void CollectError(void* errors, xmlErrorPtr error) {
  *static_cast<std::string*>(errors) += error->message ? error->message : "?";
}

void ReadStrictly(const std::string& bytes, StrictRead& read) {
  xmlSetStructuredErrorFunc(&read.errors, CollectError);
  read.doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "scheme.xml", nullptr,
                           XML_PARSE_NONET);
  xmlSetStructuredErrorFunc(nullptr, nullptr);
}

std::string Utf8(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

bool IsBandElement(xmlNodePtr node) {
  xmlChar* clsid = xmlGetProp(node, BAD_CAST "clsid");
  const bool band = Utf8(clsid) == platform::text::ToUtf8(TAMSEL_PLUGIN_CLSID_TEXT);
  xmlFree(clsid);
  return band;
}

// Every name, attribute, text and comment of the scheme in document order, leaving out what the
// band changes or adds: the band's elements, the title and author texts, the separators.
void Collect(xmlNodePtr node, std::vector<std::string>& out) {
  for (; node; node = node->next) {
    if (node->type == XML_ELEMENT_NODE) {
      if (IsBandElement(node)) continue;
      const std::string name = Utf8(node->name);
      out.push_back("<" + name);
      for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next) {
        xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute));
        out.push_back(Utf8(attribute->name) + "=" + Utf8(value));
        xmlFree(value);
      }
      if (name != "title" && name != "author") Collect(node->children, out);
    } else if (node->type == XML_TEXT_NODE || node->type == XML_COMMENT_NODE) {
      const std::string text = Utf8(node->content);
      if (text.find_first_not_of(" \t\r\n") != std::string::npos) out.push_back(text);
    }
  }
}

std::vector<std::string> Content(const StrictRead& read) {
  std::vector<std::string> content;
  if (read.doc) Collect(read.doc->children, content);
  return content;
}

class SchemeEncoding : public ::testing::Test {
 protected:
  std::string Generated() const {
    std::string bytes;
    EXPECT_TRUE(platform::files::ReadFile(kTarget, bytes));
    return bytes;
  }

  tstest::TempDevice device_;
};

TEST_F(SchemeEncoding, TheCopyDeclaresUtf8AndHoldsEveryCharacterOfTheSource) {
  const auto declared = [](const char16_t* encoding) {
    return u"<?xml version=\"1.0\" encoding=\"" + std::u16string(encoding) + u"\"?>";
  };
  const struct {
    const char* what;
    Encoding encoding;
    std::u16string declaration;
    std::u16string_view more;  // characters beyond ISO-8859-1
  } cases[] = {
      {"UTF-8 as the stock schemes", Encoding::Utf8, declared(u"utf-8"), kBeyondLatin1},
      {"UTF-8 with a byte-order mark", Encoding::Utf8WithMark, declared(u"UTF-8") + u"\r\n",
       kBeyondLatin1},
      {"UTF-8 without a declaration", Encoding::Utf8, u"", kBeyondLatin1},
      {"UTF-16, little end first", Encoding::Utf16LeWithMark, declared(u"UTF-16") + u"\r\n",
       kBeyondLatin1},
      {"UTF-16, big end first", Encoding::Utf16BeWithMark, declared(u"UTF-16"), kBeyondLatin1},
      {"UTF-16 without a byte-order mark", Encoding::Utf16Le,
       u"<?xml version=\"1.0\" encoding=\"utf-16\" standalone=\"yes\"?>", kBeyondLatin1},
      {"ISO-8859-1", Encoding::Latin1, declared(u"ISO-8859-1") + u"\n", u""},
      {"ISO-8859-1 in single quotes", Encoding::Latin1,
       u"<?xml version='1.0' encoding = 'iso-8859-1'?>", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string text = SchemeText(c.declaration, c.more);
    const std::string source = tstest::Encode(text, c.encoding);
    device_.WriteFile(kSource, source);
    ASSERT_TRUE(GenerateScheme(kSource, kTarget));

    StrictRead original;
    ReadStrictly(source, original);
    ASSERT_NE(original.doc, nullptr) << original.errors;
    StrictRead copy;
    const std::string generated = Generated();
    ReadStrictly(generated, copy);
    ASSERT_NE(copy.doc, nullptr) << copy.errors;
    EXPECT_EQ(copy.errors, "");
    // The bytes are UTF-8 without a mark, and a declaration says so.
    EXPECT_NE(generated.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(platform::text::ToUtf8(platform::text::FromUtf8(generated)), generated);
    std::string encoding = Utf8(copy.doc->encoding);
    std::transform(encoding.begin(), encoding.end(), encoding.begin(), ::toupper);
    EXPECT_EQ(encoding, c.declaration.empty() ? "" : "UTF-8");
    EXPECT_EQ(Content(copy), Content(original));
    EXPECT_GE(Content(copy).size(), 4u);
  }
}

// ASCII reads the same in every 8-bit encoding, so a name the reader does not know does not
// matter; a character reference is a character whatever the encoding.
TEST_F(SchemeEncoding, AnAsciiSourceUnderAnotherEncodingsNameIsCopiedAsUtf8) {
  device_.WriteFile(kSource,
                    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>"
                    "<home><default font-face=\"&#xC4;rial\"/></home>");
  ASSERT_TRUE(GenerateScheme(kSource, kTarget));
  StrictRead copy;
  ReadStrictly(Generated(), copy);
  ASSERT_NE(copy.doc, nullptr) << copy.errors;
  EXPECT_EQ(Utf8(copy.doc->encoding), "UTF-8");
  const std::vector<std::string> content = Content(copy);
  EXPECT_NE(std::find(content.begin(), content.end(), "font-face=\u00C4rial"), content.end());
}

TEST_F(SchemeEncoding, ASourceInAnEncodingThatCannotBeReadIsRefusedAndTheCopyStays) {
  for (const char* declared : {"windows-1252", "ISO-8859-15", "UTF-16"}) {
    SCOPED_TRACE(declared);
    // "Ärial" in that 8-bit encoding's byte; a UTF-16 declaration over 8-bit bytes is a lie.
    device_.WriteFile(kSource, std::string("<?xml version=\"1.0\" encoding=\"") + declared +
                                   "\"?><home><default font-face=\"\xC4rial\"/></home>");
    device_.WriteFile(kTarget, kPreviousGenerated);
    EXPECT_FALSE(GenerateScheme(kSource, kTarget));
    EXPECT_EQ(Generated(), kPreviousGenerated);
  }
}

}  // namespace
}  // namespace ts
