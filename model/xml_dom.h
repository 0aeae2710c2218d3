// The document tree behind the XML access layer: small handles over the XML library, which stays
// out of every header. Text crosses it as UTF-16.
//
// Nodes can exist outside the tree, as in a DOM: Create* makes a free node of the document, which
// then goes into place with AppendChild, InsertBefore or ReplaceChild; RemoveChild makes a node
// free again. Free nodes have no parent and no siblings and are released with their document.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ts {

// The XML library's node and document, known by name only to the access layer's own sources.
struct XmlNodeData;
struct XmlDocumentData;

// A handle on a node of an XmlDocument: cheap to copy, valid while the document lives. A default
// constructed handle is the null node; every query on it gives a null node, an empty text or
// false.
class XmlNode {
 public:
  XmlNode() = default;

  explicit operator bool() const { return node_ != nullptr; }
  friend bool operator==(const XmlNode&, const XmlNode&) = default;

  bool IsElement() const;
  bool IsText() const;      // character data, CDATA included
  bool IsDocument() const;  // the document node, parent of the top-level nodes

  // The element's name or the processing instruction's target; empty for other nodes.
  std::u16string Name() const;

  XmlNode FirstChild() const;
  XmlNode LastChild() const;
  XmlNode NextSibling() const;
  XmlNode PreviousSibling() const;
  // The document node for a top-level node; null for a free node.
  XmlNode Parent() const;
  // The document node of the node's document (the document node itself for it).
  XmlNode OwnerDocument() const;

  // A text node's text or a processing instruction's data; for an element or the document, all the
  // character data inside it in document order.
  std::u16string Text() const;
  // On an element, replaces all its children by one text node; on a text node, sets its text.
  bool SetText(std::u16string_view text) const;

  // Moves child (free, or elsewhere in the same document) into this node. False when the move is
  // not allowed: another document, a node into itself or its own descendant, a reference that is
  // not a child of this node, or a node kind this parent cannot hold.
  bool AppendChild(XmlNode child) const;
  // A null reference appends.
  bool InsertBefore(XmlNode child, XmlNode reference) const;
  // Puts child where old was; old becomes free.
  bool ReplaceChild(XmlNode child, XmlNode old) const;
  bool RemoveChild(XmlNode child) const;

  // Free nodes of the document that holds this node; null when memory is short.
  XmlNode CreateElement(std::u16string_view name) const;
  XmlNode CreateTextNode(std::u16string_view text) const;
  XmlNode CreateProcessingInstruction(std::u16string_view target, std::u16string_view data) const;

 private:
  friend struct XmlAccess;
  explicit XmlNode(XmlNodeData* node) : node_(node) {}
  XmlNodeData* node_ = nullptr;
};

// Owns the tree. A moved-from document may only be assigned to or destroyed.
class XmlDocument {
 public:
  XmlDocument();
  ~XmlDocument();
  XmlDocument(XmlDocument&&) noexcept;
  XmlDocument& operator=(XmlDocument&&) noexcept;

  // The document node; its children are the top-level nodes.
  XmlNode Root() const;
  XmlNode FirstChild() const { return Root().FirstChild(); }
  // The first top-level element; null when there is none.
  XmlNode DocumentElement() const;
  bool AppendChild(XmlNode child) const { return Root().AppendChild(child); }
  // Replaces the document element, or appends the element when there is none yet.
  bool SetDocumentElement(XmlNode element) const;

  XmlNode CreateElement(std::u16string_view name) const { return Root().CreateElement(name); }
  XmlNode CreateTextNode(std::u16string_view text) const { return Root().CreateTextNode(text); }
  XmlNode CreateProcessingInstruction(std::u16string_view target, std::u16string_view data) const {
    return Root().CreateProcessingInstruction(target, data);
  }

 private:
  friend struct XmlAccess;
  // The text of a loaded file, parsed in place: the document's names and values point into it.
  std::unique_ptr<std::string> text_;
  std::unique_ptr<XmlDocumentData> doc_;
  bool readAsDeclared_ = true;  // see XmlLoadedAsDeclared
};

}  // namespace ts
