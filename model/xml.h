// The XML access layer: the only way the model reads and writes XML. Text crosses it as UTF-16.
//
// Two rules the configuration format rests on: reading never fails because a value is absent or
// malformed (the destination keeps its default), and enumerated settings are stored as words.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "model/xml_dom.h"
#include "platform/com.h"

namespace ts {

// One row of an enumeration table: a setting's value and the word the file stores for it. Several
// words may share a value; on writing, the first row with the value gives the word.
struct XmlEnumEntry {
  int32_t value;
  std::u16string_view name;
};

// An empty document; null when memory is short.
std::unique_ptr<XmlDocument> XmlCreateDocument();

// Replaces the document's content by the file's. Always S_OK: a missing file or one that does not
// parse leaves the document without children, which callers see as no root element.
HRESULT XmlLoad(XmlDocument& doc, std::u16string_view path);
// As XmlLoad, for a caller that only reads the elements: the white space between them is left
// out of the document (saved again, it would lose its layout). Exactly the same files parse.
HRESULT XmlLoadElements(XmlDocument& doc, std::u16string_view path);
// As XmlLoad, from a text: S_OK when it parsed, S_FALSE (document left empty) when it did not.
HRESULT XmlLoadText(XmlDocument& doc, std::u16string_view text);
// Whether the document's last load read every character as its file declares it. The reader
// knows UTF-8, UTF-16, UTF-32 and ISO-8859-1; a file that declares another encoding and holds a
// byte outside ASCII was read as UTF-8, and its characters outside ASCII are not the file's.
bool XmlLoadedAsDeclared(const XmlDocument& doc);

// The document as XmlSave writes it (the file holds it as UTF-8 without a byte-order mark, and a
// declaration that names another encoding, as one read from such a file does, names UTF-8): the
// top-level nodes separated by CR LF, nothing added inside them, so the text nodes of
// XmlAppendText give the indentation.
std::u16string XmlSaveText(const XmlDocument& doc);
// Writes the file atomically: S_OK, or E_FAIL with the old file left as it was.
HRESULT XmlSave(const XmlDocument& doc, std::u16string_view path);

// Appends a text node (line breaks and indentation). 1 when the node cannot be made.
HRESULT XmlAppendText(XmlNode parent, std::u16string_view text);
// Appends a new element of that name in place, without the detour of a free node; null when the
// parent cannot hold it or memory is short.
XmlNode XmlAppendElement(XmlNode parent, std::u16string_view name);

// Appends the text indent and after it a new element of that name, which fill (XmlNode ->
// HRESULT) writes. When the element cannot be made or fill fails, neither node stays.
template <class Fill>
void XmlAppendIndented(XmlNode parent, std::u16string_view indent, std::u16string_view name,
                       Fill fill) {
  const bool indented = XmlAppendText(parent, indent) == S_OK;
  const XmlNode child = XmlAppendElement(parent, name);
  if (child && SUCCEEDED(fill(child))) return;
  if (child) parent.RemoveChild(child);
  if (indented) parent.RemoveChild(parent.LastChild());
}

// Element names compare without regard to letter case; a null node matches nothing.
bool XmlNameIs(XmlNode node, std::u16string_view name);

// The first child element of parent with that name (compared as by XmlNameIs), and the next
// sibling element of that name after one that either gave (never a free node, whose siblings no
// walk sees); null when there is none. The walk never meets the document's holder of free nodes.
XmlNode XmlFirstElement(XmlNode parent, std::u16string_view name);
XmlNode XmlNextElement(XmlNode child, std::u16string_view name);

// Calls visit (XmlNode -> HRESULT) for each child element of that name in document order; stops at
// the first failure and reports it.
template <class Visit>
HRESULT XmlForEachElement(XmlNode parent, std::u16string_view name, Visit visit) {
  for (XmlNode child = XmlFirstElement(parent, name); child; child = XmlNextElement(child, name)) {
    const HRESULT hr = visit(child);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

// Attribute readers. Attribute names match exactly. An absent attribute or one whose text does not
// convert leaves the destination as it was and reports S_OK, as do a null or non-element node and
// an empty name. E_OUTOFMEMORY when the texts cannot be built (XmlGetEnum: E_FAIL).
//   integer: optional sign and decimal digits within the signed 32-bit range;
//   boolean: "true" or "false" in any letter case;
//   enum:    the first 255 characters compared with each row's word, letter case ignored.
HRESULT XmlGetInt(XmlNode element, std::u16string_view name, int32_t& value);
HRESULT XmlGetBool(XmlNode element, std::u16string_view name, bool& value);
HRESULT XmlGetString(XmlNode element, std::u16string_view name, std::u16string& value);
HRESULT XmlGetEnum(XmlNode element, std::u16string_view name, int32_t& value,
                   std::span<const XmlEnumEntry> table);

// One attribute that XmlGetAttributes looks for and where its value goes, converted as by the
// reader of the destination's type (an enumeration with its word table).
struct XmlField {
  struct Enum {
    int32_t* value;
    std::span<const XmlEnumEntry> table;
  };

  XmlField(std::u16string_view name, int32_t& value)
      : name(name), ascii(IsAsciiName(name)), destination(&value) {}
  XmlField(std::u16string_view name, bool& value)
      : name(name), ascii(IsAsciiName(name)), destination(&value) {}
  XmlField(std::u16string_view name, std::u16string& value)
      : name(name), ascii(IsAsciiName(name)), destination(&value) {}
  XmlField(std::u16string_view name, int32_t& value, std::span<const XmlEnumEntry> table)
      : name(name), ascii(IsAsciiName(name)), destination(Enum{&value, table}) {}

  std::u16string_view name;
  // Whether every unit of the name is ASCII and none is zero, so that its UTF-8 form is the same
  // units as bytes. For a literal name, as the records pass, the compiler works this out.
  bool ascii;
  std::variant<int32_t*, bool*, std::u16string*, Enum> destination;

 private:
  static constexpr bool IsAsciiName(std::u16string_view name) {
    for (const char16_t unit : name) {
      if (unit == 0 || unit >= 0x80) return false;
    }
    return true;
  }
};

// Reads the fields in one pass over the element's attributes, with the result of calling the
// readers above once for each field: the first attribute of a name gives the value, even when a
// later one of the same name would convert and it does not. The names of one call are distinct.
// S_FALSE, with nothing read, for a null or non-element node. E_OUTOFMEMORY when a text cannot
// be built; the fields read before it keep their new values.
HRESULT XmlGetAttributes(XmlNode element, std::span<const XmlField> fields);

// Attribute writers: replace the value of an attribute of that name in place, or append a new
// one. A null or non-element node or an empty name writes nothing and reports S_OK. XmlSetEnum
// writes nothing and reports 1 when no row has the value. E_OUTOFMEMORY when the attribute or
// its texts cannot be made.
HRESULT XmlSetInt(XmlNode element, std::u16string_view name, int32_t value);  // decimal
HRESULT XmlSetBool(XmlNode element, std::u16string_view name, bool value);    // "true"/"false"
HRESULT XmlSetString(XmlNode element, std::u16string_view name, std::u16string_view value);
HRESULT XmlSetEnum(XmlNode element, std::u16string_view name, int32_t value,
                   std::span<const XmlEnumEntry> table);

// One attribute that XmlSetAttributes writes, in the form the writer of its type stores.
struct XmlValue {
  struct Enum {
    int32_t value;
    std::span<const XmlEnumEntry> table;
  };

  XmlValue() = default;
  XmlValue(std::u16string_view name, int32_t value) : name(name), value(value) {}
  XmlValue(std::u16string_view name, bool value) : name(name), value(value) {}
  XmlValue(std::u16string_view name, std::u16string_view value) : name(name), value(value) {}
  // A literal is a text, not the boolean its pointer would convert to.
  XmlValue(std::u16string_view name, const char16_t* value)
      : XmlValue(name, std::u16string_view(value)) {}
  XmlValue(std::u16string_view name, int32_t value, std::span<const XmlEnumEntry> table)
      : name(name), value(Enum{value, table}) {}

  std::u16string_view name;
  std::variant<int32_t, bool, std::u16string_view, Enum> value;
};

// The attributes of one element, gathered on the stack in file order. The slots past the count
// stay unbuilt: records are written by the thousand, and clearing every slot of each list cost
// more than writing its few values.
template <size_t Capacity>
class XmlValueList {
  static_assert(std::is_trivially_copyable_v<XmlValue> &&
                std::is_trivially_destructible_v<XmlValue>);

 public:
  XmlValueList() = default;
  XmlValueList(const XmlValueList&) = delete;
  XmlValueList& operator=(const XmlValueList&) = delete;

  void Add(const XmlValue& value) {
    assert(count_ < Capacity);
    new (slots_ + count_++ * sizeof(XmlValue)) XmlValue(value);
  }
  std::span<const XmlValue> Values() const {
    return {std::launder(reinterpret_cast<const XmlValue*>(slots_)), count_};
  }

 private:
  alignas(XmlValue) std::byte slots_[Capacity * sizeof(XmlValue)];
  size_t count_ = 0;
};

// Writes the values in order, with the result of calling the writers above once for each: stops
// at the first failure and reports it; otherwise 1 when an enumerated value had no row, else
// S_OK. The names of one call are distinct, so an element without attributes takes each value
// without a search for one to replace.
HRESULT XmlSetAttributes(XmlNode element, std::span<const XmlValue> values);

}  // namespace ts
