// The device's XML DOM over the XML library: one shared document per loaded text, and element
// objects that each hold it.
#include "platform/scheme_element.h"

#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "platform/com_boundary.h"
#include "platform/com_runtime.h"
#include "platform/text.h"

// Parses XML text with pugixml and hands out reference-counted elements for walking it.
// LoadSchemeElement wraps the document element; children and siblings then come as new Element
// objects that share ownership of the same document, so an element stays usable after the root it
// was reached from is released. Text is UTF-8 inside and leaves as a BSTR.
const IID IID_ISchemeElement = {
    0x6B553BD6, 0x1DA1, 0x4A96, {0xA6, 0x47, 0x0F, 0x8E, 0xC7, 0x16, 0xF7, 0xA5}};

namespace platform::home {

namespace {

// Everything of the text is kept, so that an element's XML text is what was loaded.
constexpr unsigned kParseOptions = pugi::parse_full | pugi::parse_ws_pcdata;

using SharedDocument = std::shared_ptr<const pugi::xml_document>;

HRESULT HandOut(std::string_view utf8, BSTR* out) {
  if (!out) return E_POINTER;
  *out = com::SysAllocString(text::FromUtf8(utf8).c_str());
  return *out ? S_OK : E_OUTOFMEMORY;
}

// The parse options keep whitespace and comments as nodes, so a neighbour need not be an element.
// In "<a> <b/></a>" the first child of a is the blank, and the loop moves on to b. At the end of
// the siblings the null node comes back.
pugi::xml_node ElementFrom(pugi::xml_node node) {
  while (node && node.type() != pugi::node_element) node = node.next_sibling();
  return node;
}

// The node is only a handle into memory that the document owns, so the two members must be kept
// together.
class Element final : public RefCounted<ISchemeElement> {
 public:
  Element(SharedDocument document, pugi::xml_node node)
      : document_(std::move(document)), node_(node) {}

  HRESULT QueryInterface(const IID& iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_ISchemeElement) return E_NOINTERFACE;
    *out = static_cast<ISchemeElement*>(this);
    AddRef();
    return S_OK;
  }

  HRESULT GetName(BSTR* name) override {
    return com::Boundary([&] { return HandOut(node_.name(), name); });
  }

  HRESULT GetAttribute(const char16_t* name, BSTR* value) override {
    return com::Boundary([&] {
      if (!value) return E_POINTER;
      *value = nullptr;
      if (!name) return E_INVALIDARG;
      const pugi::xml_attribute attribute = node_.attribute(text::ToUtf8(name).c_str());
      // The test is for presence, not content: an empty attribute gives S_OK and an empty string,
      // a missing one S_FALSE and null.
      return attribute ? HandOut(attribute.value(), value) : S_FALSE;
    });
  }

  HRESULT GetFirstChild(ISchemeElement** child) override {
    return HandOutElement(ElementFrom(node_.first_child()), child);
  }

  HRESULT GetNextSibling(ISchemeElement** sibling) override {
    return HandOutElement(ElementFrom(node_.next_sibling()), sibling);
  }

  HRESULT GetXml(BSTR* xml) override {
    return com::Boundary([&] {
      std::ostringstream text;
      node_.print(text, "", pugi::format_raw, pugi::encoding_utf8);
      return HandOut(text.str(), xml);
    });
  }

  // S_FALSE for the null node.
  static HRESULT Create(const SharedDocument& document, pugi::xml_node node, ISchemeElement** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // This also marks the end when walking children or siblings. S_FALSE passes SUCCEEDED, so a
    // caller must compare with S_OK or test the pointer.
    if (!node) return S_FALSE;
    *out = new (std::nothrow) Element(document, node);
    return *out ? S_OK : E_OUTOFMEMORY;
  }

 private:
  ~Element() override = default;

  HRESULT HandOutElement(pugi::xml_node node, ISchemeElement** out) const {
    return Create(document_, node, out);
  }

  SharedDocument document_;
  pugi::xml_node node_;
};

}  // namespace

HRESULT LoadSchemeElement(std::u16string_view xml, ISchemeElement** element) {
  return com::Boundary([&] {
    if (!element) return E_POINTER;
    *element = nullptr;
    auto document = std::make_shared<pugi::xml_document>();
    const std::string utf8 = text::ToUtf8(xml);
    // load_buffer parses a private copy of the text, so the local string may go while the nodes
    // live on.
    if (!document->load_buffer(utf8.data(), utf8.size(), kParseOptions, pugi::encoding_utf8)) {
      return E_INVALIDARG;
    }
    const pugi::xml_node root = document->document_element();
    if (!root) return E_INVALIDARG;
    return Element::Create(std::move(document), root, element);
  });
}

}  // namespace platform::home
