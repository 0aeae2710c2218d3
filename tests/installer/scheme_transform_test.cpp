/*
 * Runs TransformScheme on small hand-written schemes and compares the whole saved document as
 * text, so an unwanted change anywhere in the tree shows up as well. Transformed parses a scheme,
 * transforms the tree in place and saves it again, handing the return value back separately. Band
 * builds the run of plugin elements that the expected texts splice in where it belongs. The tests
 * cover the choice of that place, the rewriting of title, author and contact elements, and the
 * refusal of documents without a top-level home element.
 */
#include "installer/scheme_transform.h"

#include <gtest/gtest.h>

#include <string>

#include "contract/plugin_clsid.h"
#include "model/xml.h"
#include "platform/text.h"

namespace ts {
namespace {

using platform::text::FromUtf8;
using platform::text::ToUtf8;

// Taken from the contract header, so the expected texts follow the class id if it changes there.
const std::string kBandClsid = ToUtf8(TAMSEL_PLUGIN_CLSID_TEXT);

// The eleven elements of the band, each followed by a line feed and a tab.
std::string Band() {
  const std::string element = "<plugin clsid=\"" + kBandClsid + "\" pos=\"";
  // Only the middle elements carry an index, counted from 1 to 9, which with the first and the
  // last makes eleven.
  std::string band = element + "first\"/>\n\t";
  for (int index = 1; index <= 9; ++index) {
    band += element + "middle\" index=\"" + std::to_string(index) + "\"/>\n\t";
  }
  return band + element + "last\"/>\n\t";
}

// The scheme after the transform, as the generated file holds it.
std::string Transformed(std::string_view scheme, bool* result = nullptr) {
  XmlDocument doc;
  // An EXPECT and not an ASSERT, because gtest's fatal assertions can only stand in functions that
  // return void.
  EXPECT_EQ(XmlLoadText(doc, FromUtf8(scheme)), S_OK) << scheme;
  // The text is saved whatever the result, so a caller can also check what a refused document
  // looks like.
  const bool transformed = TransformScheme(doc);
  if (result) *result = transformed;
  return ToUtf8(XmlSaveText(doc));
}

TEST(TransformScheme, PutsTheBandInItsPlace) {
  const std::string band = Band();
  // The cases follow the order of preference for the place: the first plugin of class
  // {79EFB752-...} is replaced; failing that, the band goes after the first of class
  // {837FC251-...}, then after the first plugin of any kind, then at the end of home. White space
  // around a replaced plugin stays, so in the first case the band's own line feed and tab are
  // followed by the original ones.
  const struct {
    const char* what;
    std::string scheme;
    std::string expected;
  } cases[] = {
      {"the recently-used-programs plugin is replaced",
       "<home>\n\t<plugin clsid=\"{A}\"/>\n\t<plugin "
       "clsid=\"{79EFB752-CB70-446d-B317-499723482B3D}\" "
       "height=\"20\"><x/></plugin>\n\t<plugin clsid=\"{B}\"/>\n</home>",
       "<home>\n\t<plugin clsid=\"{A}\"/>\n\t" + band + "\n\t<plugin clsid=\"{B}\"/>\n</home>"},
      {"its class is compared without regard to case",
       "<home><plugin clsid=\"{79efb752-cb70-446D-b317-499723482b3d}\"/></home>",
       "<home>" + band + "</home>"},
      {"only the first of two is replaced",
       "<home><plugin clsid=\"{79EFB752-CB70-446d-B317-499723482B3D}\" n=\"1\"/>"
       "<plugin clsid=\"{79EFB752-CB70-446d-B317-499723482B3D}\" n=\"2\"/></home>",
       "<home>" + band +
           "<plugin clsid=\"{79EFB752-CB70-446d-B317-499723482B3D}\" n=\"2\"/></home>"},
      {"it wins over an anchor before it",
       "<home><plugin clsid=\"{837FC251-FE69-43ad-84E0-EBCEDEBA0884}\"/>"
       "<plugin clsid=\"{79EFB752-CB70-446d-B317-499723482B3D}\"/></home>",
       "<home><plugin clsid=\"{837FC251-FE69-43ad-84E0-EBCEDEBA0884}\"/>" + band + "</home>"},
      {"without it the band follows the first anchor",
       "<home><plugin clsid=\"{A}\"/><plugin clsid=\"{837fc251-fe69-43AD-84e0-ebcedeba0884}\"/>"
       "<plugin clsid=\"{837FC251-FE69-43ad-84E0-EBCEDEBA0884}\"/></home>",
       "<home><plugin clsid=\"{A}\"/><plugin clsid=\"{837fc251-fe69-43AD-84e0-ebcedeba0884}\"/>" +
           band + "<plugin clsid=\"{837FC251-FE69-43ad-84E0-EBCEDEBA0884}\"/></home>"},
      {"with neither the band follows the first plugin",
       "<home><title>T</title><plugin clsid=\"{A}\"/><plugin clsid=\"{B}\"/></home>",
       "<home><title>Tamsel Shortcut</title><plugin clsid=\"{A}\"/>" + band +
           "<plugin clsid=\"{B}\"/></home>"},
      {"a plugin without a class counts as a first plugin",
       "<home><plugin/><plugin clsid=\"{B}\"/></home>",
       "<home><plugin/>" + band + "<plugin clsid=\"{B}\"/></home>"},
      {"without plugins the band ends the home element",
       "<home>\n\t<default font-face=\"x\"/>\n</home>",
       "<home>\n\t<default font-face=\"x\"/>\n" + band + "</home>"},
      {"element names match in any letter case",
       "<HOME><Plugin clsid=\"{79EFB752-CB70-446d-B317-499723482B3D}\"/><AUTHOR>x</AUTHOR></HOME>",
       "<HOME>" + band + "<AUTHOR>Tamsel Mobile Software</AUTHOR></HOME>"},
      {"attribute names match exactly",
       "<home><plugin CLSID=\"{79EFB752-CB70-446d-B317-499723482B3D}\"/></home>",
       "<home><plugin CLSID=\"{79EFB752-CB70-446d-B317-499723482B3D}\"/>" + band + "</home>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts as the opposite of what is expected, so the check below cannot pass on a value that
    // was never set.
    bool result = false;
    EXPECT_EQ(Transformed(c.scheme, &result), c.expected);
    EXPECT_TRUE(result);
  }
}

TEST(TransformScheme, RewritesTitlesAuthorAndContactWhereverTheyStandAndAddsNone) {
  // Only direct children of home are rewritten: the title inside the plugin keeps its text. A
  // rewritten element keeps its attributes but loses all its content, so the bold child goes too.
  // The line feeds between the top-level nodes come back as carriage return and line feed.
  EXPECT_EQ(Transformed("<?xml version=\"1.0\"?>\n<!-- stock -->\n"
                        "<home><title lang=\"1033\">Stock</title><plugin clsid=\"{A}\">"
                        "<title>inside a plugin</title></plugin><Author>Microsoft</Author>"
                        "<title lang=\"1031\">Standard<b>bold</b></title>"
                        "<contacturl>http://example.com</contacturl></home>"),
            "<?xml version=\"1.0\"?>\r\n<!-- stock -->\r\n"
            "<home><title lang=\"1033\">Tamsel Shortcut</title><plugin clsid=\"{A}\">"
            "<title>inside a plugin</title></plugin>" +
                Band() +
                "<Author>Tamsel Mobile Software</Author>"
                "<title lang=\"1031\">Tamsel Shortcut</title>"
                "<contacturl>http://www.tamsel.example/</contacturl></home>");
  EXPECT_EQ(Transformed("<home><plugin clsid=\"{A}\"/></home>"),
            "<home><plugin clsid=\"{A}\"/>" + Band() + "</home>");
}

TEST(TransformScheme, FailsWithoutATopLevelHomeAndChangesNothing) {
  // The first scheme has a home element, but below another root; the second root merely begins
  // with the same letters. Neither may match.
  for (const char* scheme : {"<scheme><home><plugin clsid=\"{A}\"/></home></scheme>",
                             "<homes><title>x</title></homes>"}) {
    SCOPED_TRACE(scheme);
    bool result = true;
    EXPECT_EQ(Transformed(scheme, &result), scheme);
    EXPECT_FALSE(result);
  }
  // A document that was never loaded has no root element at all and must give false too.
  XmlDocument empty;
  EXPECT_FALSE(TransformScheme(empty));
}

}  // namespace
}  // namespace ts
