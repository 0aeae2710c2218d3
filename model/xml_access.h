// The bridge between the XML handles and pugixml. Only the layer's own sources include it.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <variant>

#include "model/xml.h"
#include "model/xml_chars.h"
#include "model/xml_dom.h"
#include "platform/text.h"

namespace ts {

// A UTF-16 text in the UTF-8 form pugixml takes, as a string ending in a zero; a text holding a
// zero ends there, as its UTF-8 string would. Names and most values are short ASCII texts, which
// are narrowed on the stack instead of into a new string.
class XmlNarrow {
 public:
  explicit XmlNarrow(std::u16string_view text) {
    if (text.size() < stack_.size()) {
      size_t i = 0;
      for (; i < text.size() && text[i] > 0 && text[i] < 0x80; ++i) {
        stack_[i] = static_cast<char>(text[i]);
        if (text[i] < 0x20 && text[i] != u'\t' && text[i] != u'\n' && text[i] != u'\r') {
          plain_ = false;
        }
      }
      if (i == text.size()) {
        stack_[i] = '\0';
        text_ = stack_.data();
        size_ = i;
        return;
      }
    }
    heap_ = platform::text::ToUtf8(text);
    text_ = heap_.c_str();
    size_ = std::char_traits<char>::length(text_);
    plain_ = IsPlainXmlText(view());
  }
  XmlNarrow(const XmlNarrow&) = delete;
  XmlNarrow& operator=(const XmlNarrow&) = delete;

  const char* c_str() const { return text_; }
  std::string_view view() const { return {text_, size_}; }
  // Whether the text is plain in the sense of IsPlainXmlText.
  bool plain() const { return plain_; }

 private:
  std::array<char, 256> stack_;
  std::string heap_;
  const char* text_;
  size_t size_;
  bool plain_ = true;
};

// Hands write (std::string_view text, bool plain -> HRESULT) the UTF-8 text that the value is
// stored as, and whether that text is plain (see IsPlainXmlText); gives what write gives, or
// S_FALSE without calling it for an enumerated value that no row has.
template <class Write>
HRESULT XmlWithStoredText(const XmlValue& value, Write write) {
  struct Visit {
    HRESULT operator()(int32_t number) const {
      char digits[12];
      const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
      return write(std::string_view(digits, end - digits), true);
    }
    HRESULT operator()(bool flag) const { return write(flag ? "true" : "false", true); }
    HRESULT operator()(std::u16string_view text) const {
      const XmlNarrow narrow(text);
      return write(narrow.view(), narrow.plain());
    }
    HRESULT operator()(const XmlValue::Enum& word) const {
      for (const XmlEnumEntry& entry : word.table) {
        if (entry.value == word.value) return (*this)(entry.name);
      }
      return S_FALSE;
    }
    Write& write;
  };
  return std::visit(Visit{write}, value.value);
}

// A document of the layer is the library's document under the layer's own name.
struct XmlDocumentData : pugi::xml_document {};

struct XmlAccess {
  // A handle holds the library's node under the layer's own name; these two casts are the only
  // place where the two meet.
  static pugi::xml_node Node(XmlNode node) {
    return pugi::xml_node(reinterpret_cast<pugi::xml_node_struct*>(node.node_));
  }
  static XmlNode Handle(pugi::xml_node node) {
    return XmlNode(reinterpret_cast<XmlNodeData*>(node.internal_object()));
  }
  // The handle of a node; null for the holder of free nodes, which no caller ever sees.
  static XmlNode Wrap(pugi::xml_node node);
  // The handle of a node known not to be the holder, such as a node in the holder or a child of
  // a node that a handle shows.
  static XmlNode WrapHeld(pugi::xml_node node) { return Handle(node); }
  static pugi::xml_document& Doc(const XmlDocument& doc) { return *doc.doc_; }
  static std::unique_ptr<std::string>& Text(XmlDocument& doc) { return doc.text_; }
  static bool& ReadAsDeclared(XmlDocument& doc) { return doc.readAsDeclared_; }
  static bool ReadAsDeclared(const XmlDocument& doc) { return doc.readAsDeclared_; }

  // A document that was just loaded or reset gets its holder of free nodes back.
  static void AddHolder(pugi::xml_document& doc);
  // Saving makes every text storable (see MakeXmlStorable), which means a walk over the whole
  // document. A document knows whether it may hold a text that needs it: one that was parsed, or
  // that was given a text with a byte outside plain ASCII.
  static void NoteText(pugi::xml_node node, bool plain);
  static void NoteParsed(pugi::xml_document& doc);
  static bool MayNeedStorableTexts(const pugi::xml_document& doc);

  // The first of the nodes the document really holds.
  static pugi::xml_node FirstTopLevel(const pugi::xml_document& doc);
};

}  // namespace ts
