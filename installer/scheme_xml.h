// The XML of schemes on top of the access layer: finding a scheme's root, and placing nodes next
// to a given node, which the DOM itself only offers relative to a parent.
#pragma once

#include <string_view>

#include "model/xml_dom.h"

namespace ts {

// The first top-level node named "home" in any letter case; null when there is none.
XmlNode FindSchemeHome(const XmlDocument& document);

// Puts the new node right after the node, in the node's parent; nothing happens for a node
// without a parent.
void InsertAfter(XmlNode node, XmlNode newNode);
void InsertBefore(XmlNode node, XmlNode newNode);

// The same with a new text node of the node's document.
void InsertTextAfter(XmlNode node, std::u16string_view text);
void InsertTextBefore(XmlNode node, std::u16string_view text);

}  // namespace ts
