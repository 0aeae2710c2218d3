/*
 * Locates a scheme's root element and places nodes beside a given one by going through its parent.
 * The text helpers create their node in the reference node's own document, then hand it to the
 * node helpers.
 */
#include "installer/scheme_xml.h"

#include "model/xml.h"

namespace ts {

XmlNode FindSchemeHome(const XmlDocument& document) {
  for (XmlNode node = document.FirstChild(); node; node = node.NextSibling()) {
    if (XmlNameIs(node, u"home")) return node;
  }
  return {};
}

void InsertAfter(XmlNode node, XmlNode newNode) {
  const XmlNode parent = node.Parent();
  if (!parent) return;
  // Without a next sibling the node is the parent's last child, so appending gives the same
  // position.
  if (const XmlNode next = node.NextSibling()) {
    parent.InsertBefore(newNode, next);
  } else {
    parent.AppendChild(newNode);
  }
}

void InsertBefore(XmlNode node, XmlNode newNode) {
  if (const XmlNode parent = node.Parent()) parent.InsertBefore(newNode, node);
}

void InsertTextAfter(XmlNode node, std::u16string_view text) {
  if (const XmlNode textNode = node.OwnerDocument().CreateTextNode(text)) {
    InsertAfter(node, textNode);
  }
}

void InsertTextBefore(XmlNode node, std::u16string_view text) {
  if (const XmlNode textNode = node.OwnerDocument().CreateTextNode(text)) {
    InsertBefore(node, textNode);
  }
}

}  // namespace ts
