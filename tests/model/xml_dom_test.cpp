/*
 * Exercises the node operations of the XML tree: creating, placing, moving, replacing and removing
 * nodes, and reading or setting their text. The tests parse a short text into the fixture's
 * document, change it through node handles, and compare the saved text, which shows order and
 * nesting at once. Handles stay usable while their nodes are outside the tree.
 */
#include "model/xml_dom.h"

#include <gtest/gtest.h>

#include <string>

#include "model/xml.h"
#include "platform/text.h"

namespace ts {
namespace {

// A document parsed from a text; Saved() shows the tree as the file would hold it.
class XmlDomTest : public ::testing::Test {
 protected:
  XmlNode Parse(std::u16string_view text) {
    // An EXPECT, because ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_EQ(XmlLoadText(doc, text), S_OK);
    return doc.DocumentElement();
  }
  std::string Saved() const { return platform::text::ToUtf8(XmlSaveText(doc)); }
  XmlDocument doc;
};

// A created node belongs to the document but has no parent or siblings, and saving leaves it out
// until it is placed.
TEST_F(XmlDomTest, CreatedNodesStayOutOfTheTreeUntilPlaced) {
  const XmlNode root = Parse(u"<home/>");
  const XmlNode plugin = doc.CreateElement(u"plugin");
  const XmlNode text = doc.CreateTextNode(u"\n\t");
  ASSERT_TRUE(plugin && text);
  EXPECT_FALSE(plugin.Parent());
  EXPECT_FALSE(plugin.NextSibling());
  EXPECT_FALSE(text.PreviousSibling());
  EXPECT_EQ(doc.FirstChild(), root);
  EXPECT_FALSE(root.NextSibling());
  EXPECT_FALSE(root.PreviousSibling());
  EXPECT_EQ(Saved(), "<home/>");

  ASSERT_TRUE(root.AppendChild(plugin));
  ASSERT_TRUE(root.InsertBefore(text, plugin));
  EXPECT_EQ(plugin.Parent(), root);
  EXPECT_EQ(root.FirstChild(), text);
  EXPECT_EQ(root.LastChild(), plugin);
  EXPECT_EQ(root.Parent(), doc.Root());
  EXPECT_EQ(plugin.OwnerDocument(), doc.Root());
  EXPECT_EQ(Saved(), "<home>\n\t<plugin/></home>");
}

TEST_F(XmlDomTest, RemovedAndReplacedNodesBecomeFreeAndCanBePlacedAgain) {
  const XmlNode home = Parse(u"<home><a/><b/><c/></home>");
  const XmlNode a = home.FirstChild();
  const XmlNode b = a.NextSibling();
  const XmlNode c = b.NextSibling();
  const XmlNode first = doc.CreateElement(u"first");

  ASSERT_TRUE(home.ReplaceChild(first, b));
  EXPECT_FALSE(b.Parent());
  EXPECT_EQ(Saved(), "<home><a/><first/><c/></home>");
  ASSERT_TRUE(home.RemoveChild(a));
  // From first, c this gives first, c, a; putting b before c gives first, b, c, a; appending c,
  // still attached, takes it from its old place and gives first, b, a, c.
  ASSERT_TRUE(home.AppendChild(a));  // moved, not copied
  ASSERT_TRUE(home.InsertBefore(b, c));
  EXPECT_EQ(Saved(), "<home><first/><b/><c/><a/></home>");
  ASSERT_TRUE(home.AppendChild(c));  // an attached node moves
  EXPECT_EQ(Saved(), "<home><first/><b/><a/><c/></home>");
}

// A refused call returns false and changes nothing, as the saved text shows at the end.
TEST_F(XmlDomTest, RefusesMovesThatWouldBreakTheTree) {
  const XmlNode home = Parse(u"<home><inner/></home>");
  const XmlNode inner = home.FirstChild();
  XmlDocument other;
  const XmlNode foreign = other.CreateElement(u"foreign");
  EXPECT_FALSE(inner.AppendChild(home));  // into its own descendant
  EXPECT_FALSE(home.AppendChild(foreign));
  EXPECT_FALSE(home.InsertBefore(doc.CreateElement(u"x"), home));  // reference is no child
  EXPECT_FALSE(home.RemoveChild(home));
  EXPECT_FALSE(XmlNode().AppendChild(inner));
  EXPECT_EQ(Saved(), "<home><inner/></home>");
}

// The XML declaration outlives the old root, and saving puts a line break after it that the parsed
// text did not have.
TEST_F(XmlDomTest, SetDocumentElementReplacesTheRoot) {
  Parse(u"<?xml version=\"1.0\"?><old/>");
  ASSERT_TRUE(doc.SetDocumentElement(doc.CreateElement(u"tabset")));
  EXPECT_EQ(Saved(), "<?xml version=\"1.0\"?>\r\n<tabset/>");
  EXPECT_TRUE(XmlNameIs(doc.DocumentElement(), u"tabset"));
}

// Reading joins the text of nested elements in order; setting removes the b element with the rest,
// leaves a single text node and keeps the lang attribute.
TEST_F(XmlDomTest, TextOfAnElementIsItsCharacterDataAndSettingItReplacesTheChildren) {
  const XmlNode title = Parse(u"<title lang=\"1033\">Stock <b>home</b> scheme</title>");
  EXPECT_EQ(title.Text(), u"Stock home scheme");
  ASSERT_TRUE(title.SetText(u"Tamsel Shortcut"));
  EXPECT_EQ(Saved(), "<title lang=\"1033\">Tamsel Shortcut</title>");
  EXPECT_TRUE(title.FirstChild().IsText());
  EXPECT_EQ(title.FirstChild().Text(), u"Tamsel Shortcut");
}

}  // namespace
}  // namespace ts
