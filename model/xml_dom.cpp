/*
 * Implements a DOM-style tree over pugixml by parking nodes that are created or removed under a
 * hidden element of their document and moving them from there when they are inserted. The handle
 * methods unwrap to a pugixml node, act on it and wrap the result, so that neither the hidden
 * element nor a free node's neighbours inside it show. Text is converted between UTF-16 and UTF-8
 * on the way. Setting a text that is not plain marks the hidden element, which later tells whether
 * the document's texts may need to be made storable.
 */
#include "model/xml_dom.h"

#include <new>
#include <string>

#include "model/xml_access.h"
#include "model/xml_chars.h"
#include "platform/text.h"

namespace ts {

namespace {

using platform::text::FromUtf8;
using platform::text::ToUtf8;

// pugixml only makes nodes in place, so free nodes live in a holder element: the first child of
// the document node, never shown through XmlNode, never serialised.
constexpr char kHolderName[] = "#free";
// The holder's mark of a document that may hold texts a save must make storable.
constexpr char kUncheckedMark[] = "unchecked";

pugi::xml_node Holder(pugi::xml_node node) { return node.root().first_child(); }

// Being the document node's first child makes a node the holder, so walking the tree needs to look
// no further up than a node's parent.
bool IsHolder(pugi::xml_node node) {
  const pugi::xml_node parent = node.parent();
  return parent.type() == pugi::node_document && parent.first_child() == node;
}

// True only for the top node of a free subtree; nodes deeper in it have an ordinary parent and
// siblings.
bool IsFree(pugi::xml_node node) { return IsHolder(node.parent()); }

pugi::xml_node Pugi(XmlNode node) { return XmlAccess::Node(node); }
XmlNode Wrap(pugi::xml_node node) { return XmlAccess::Wrap(node); }

void AppendText(pugi::xml_node node, std::string& out) {
  if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
    out += node.value();
    return;
  }
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    AppendText(child, out);
  }
}

// The mark is set before the name, so a failure to mark throws with the node unchanged.
bool SetName(pugi::xml_node node, const XmlNarrow& name) {
  XmlAccess::NoteText(node, name.plain());
  return node.set_name(name.c_str());
}

bool SetValue(pugi::xml_node node, const XmlNarrow& value) {
  XmlAccess::NoteText(node, value.plain());
  return node.set_value(value.c_str());
}

// A new node in the holder of the owner's document; null, with nothing left behind, when memory is
// short.
XmlNode MakeFree(pugi::xml_node owner, pugi::xml_node_type type, std::u16string_view name,
                 std::u16string_view value) {
  if (!owner) return XmlNode();
  pugi::xml_node holder = Holder(owner);
  pugi::xml_node created = holder.append_child(type);
  if (!created) return XmlNode();
  // pugixml refuses a name on a text node and a value on an element, so each is set only where the
  // type has one; a processing instruction gets both.
  const bool named = type == pugi::node_pcdata || SetName(created, XmlNarrow(name));
  const bool valued = type == pugi::node_element || SetValue(created, XmlNarrow(value));
  if (!named || !valued) {
    holder.remove_child(created);
    return XmlNode();
  }
  return XmlAccess::WrapHeld(created);
}

}  // namespace

XmlNode XmlAccess::Wrap(pugi::xml_node node) {
  // The last child of a document without top-level nodes, or the node before its first top-level
  // node, is the holder; both come out as null here.
  if (!node || IsHolder(node)) return XmlNode();
  return Handle(node);
}

void XmlAccess::AddHolder(pugi::xml_document& doc) {
  // Prepended, because Holder and IsHolder recognise the holder by its place as first child alone.
  pugi::xml_node holder = doc.prepend_child(pugi::node_element);
  if (!holder || !holder.set_name(kHolderName)) throw std::bad_alloc();
}

void XmlAccess::NoteText(pugi::xml_node node, bool plain) {
  if (plain) return;
  // A scheme element of the home screen belongs to a document of its own, which has no holder.
  pugi::xml_node holder = Holder(node);
  if (std::string_view(holder.name()) != kHolderName) return;
  // The attribute's presence is the whole mark, so it is added at most once here and given no
  // value.
  if (!holder.attribute(kUncheckedMark) && !holder.append_attribute(kUncheckedMark)) {
    throw std::bad_alloc();
  }
}

void XmlAccess::NoteParsed(pugi::xml_document& doc) {
  // AddHolder must have run on the document: its first child is taken for the holder without a
  // look at its name.
  if (!doc.first_child().append_attribute(kUncheckedMark)) throw std::bad_alloc();
}

bool XmlAccess::MayNeedStorableTexts(const pugi::xml_document& doc) {
  return bool(doc.first_child().attribute(kUncheckedMark));
}

pugi::xml_node XmlAccess::FirstTopLevel(const pugi::xml_document& doc) {
  return doc.first_child().next_sibling();
}

// --- XmlNode -------------------------------------------------------------------------------------

bool XmlNode::IsElement() const { return Pugi(*this).type() == pugi::node_element; }

bool XmlNode::IsText() const {
  const pugi::xml_node_type type = Pugi(*this).type();
  return type == pugi::node_pcdata || type == pugi::node_cdata;
}

bool XmlNode::IsDocument() const { return Pugi(*this).type() == pugi::node_document; }

std::u16string XmlNode::Name() const { return FromUtf8(Pugi(*this).name()); }

// The holder is the document's first child, so no first child of another node and no next
// sibling is ever the holder: those handles need no test.
XmlNode XmlNode::FirstChild() const {
  const pugi::xml_node node = Pugi(*this);
  // The document's own first child is the holder of free nodes.
  return XmlAccess::Handle(IsDocument() ? node.first_child().next_sibling() : node.first_child());
}

XmlNode XmlNode::LastChild() const { return Wrap(Pugi(*this).last_child()); }

XmlNode XmlNode::NextSibling() const {
  const pugi::xml_node node = Pugi(*this);
  // Free nodes are siblings of one another inside the holder; without the test a walk would run on
  // into unrelated ones.
  return IsFree(node) ? XmlNode() : XmlAccess::Handle(node.next_sibling());
}

XmlNode XmlNode::PreviousSibling() const {
  const pugi::xml_node node = Pugi(*this);
  return IsFree(node) ? XmlNode() : Wrap(node.previous_sibling());
}

XmlNode XmlNode::Parent() const {
  const pugi::xml_node node = Pugi(*this);
  return IsFree(node) ? XmlNode() : Wrap(node.parent());
}

XmlNode XmlNode::OwnerDocument() const { return Wrap(Pugi(*this).root()); }

std::u16string XmlNode::Text() const {
  const pugi::xml_node node = Pugi(*this);
  switch (node.type()) {
    case pugi::node_null:
      return {};
    case pugi::node_element:
      break;
    case pugi::node_document: {
      std::string text;
      // Starts after the holder, so that the text of free nodes is left out.
      for (pugi::xml_node child = node.first_child().next_sibling(); child;
           child = child.next_sibling()) {
        AppendText(child, text);
      }
      return FromUtf8(text);
    }
    default:
      return FromUtf8(node.value());
  }
  std::string text;
  AppendText(node, text);
  return FromUtf8(text);
}

// The former children of an element are destroyed, not moved to the holder, so handles on them
// must not be used afterwards.
bool XmlNode::SetText(std::u16string_view text) const {
  pugi::xml_node node = Pugi(*this);
  const std::string narrow = ToUtf8(text);
  if (node) XmlAccess::NoteText(node, IsPlainXmlText(narrow));
  if (node.type() != pugi::node_element) {
    return node.type() != pugi::node_document && node.set_value(narrow.c_str());
  }
  while (node.first_child()) node.remove_child(node.first_child());
  // An empty text leaves the element with no child at all, not with an empty text node.
  if (narrow.empty()) return true;
  pugi::xml_node child = node.append_child(pugi::node_pcdata);
  return child && child.set_value(narrow.c_str());
}

bool XmlNode::AppendChild(XmlNode child) const { return InsertBefore(child, XmlNode()); }

bool XmlNode::InsertBefore(XmlNode child, XmlNode reference) const {
  pugi::xml_node parent = Pugi(*this);
  const pugi::xml_node moved = Pugi(child);
  if (!parent || !moved || child.IsDocument()) return false;
  // The move takes the whole subtree out of its old place, be that the holder or another parent,
  // so no separate unlinking is needed.
  if (!reference) return bool(parent.append_move(moved));
  // A free reference fails here too, as its parent is the holder. With references limited to
  // visible children, nothing can be placed ahead of the holder.
  if (Pugi(reference).parent() != parent) return false;
  // pugixml refuses to move a node before itself, though here the node is already in place.
  if (child == reference) return true;
  return bool(parent.insert_move_before(moved, Pugi(reference)));
}

bool XmlNode::ReplaceChild(XmlNode child, XmlNode old) const {
  // A null old has to be stopped here, since InsertBefore would take it as a request to append.
  if (!old || Pugi(old).parent() != Pugi(*this)) return false;
  // Without this, InsertBefore would succeed without moving anything and RemoveChild would then
  // take the node out of the tree.
  if (child == old) return true;
  // Inserting first means that a refused move leaves old where it was; it also lets child come
  // from inside old.
  return InsertBefore(child, old) && RemoveChild(old);
}

bool XmlNode::RemoveChild(XmlNode child) const {
  const pugi::xml_node node = Pugi(child);
  if (!node || node.parent() != Pugi(*this)) return false;
  // Moved to the holder instead of deleted, so the handle stays valid and the node can be inserted
  // again.
  return bool(Holder(node).append_move(node));
}

XmlNode XmlNode::CreateElement(std::u16string_view name) const {
  return MakeFree(Pugi(*this), pugi::node_element, name, {});
}

XmlNode XmlNode::CreateTextNode(std::u16string_view text) const {
  return MakeFree(Pugi(*this), pugi::node_pcdata, {}, text);
}

XmlNode XmlNode::CreateProcessingInstruction(std::u16string_view target,
                                             std::u16string_view data) const {
  return MakeFree(Pugi(*this), pugi::node_pi, target, data);
}

// --- XmlDocument ---------------------------------------------------------------------------------

XmlDocument::XmlDocument() : doc_(std::make_unique<XmlDocumentData>()) {
  XmlAccess::AddHolder(*doc_);
}

// Defaulted here, where XmlDocumentData is a complete type, which unique_ptr needs to delete it.
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

// After a move doc_ is null, and the null root makes the lookups that go through it come back null
// as well.
XmlNode XmlDocument::Root() const { return doc_ ? Wrap(*doc_) : XmlNode(); }

XmlNode XmlDocument::DocumentElement() const {
  for (XmlNode node = FirstChild(); node; node = node.NextSibling()) {
    // Skips top-level nodes of other kinds, such as processing instructions and text.
    if (node.IsElement()) return node;
  }
  return XmlNode();
}

bool XmlDocument::SetDocumentElement(XmlNode element) const {
  if (!element.IsElement()) return false;
  const XmlNode old = DocumentElement();
  // Replacing keeps the element's position among the top-level nodes, and the old element becomes
  // free. Passing the current document element changes nothing and succeeds.
  return old ? Root().ReplaceChild(element, old) : AppendChild(element);
}

}  // namespace ts
