// An element of the device's XML DOM, as the home screen hands a plugin its scheme element. The
// home screen and the plugins are separate modules, so the element is a COM interface and no XML
// library shows through it. Slot order matters: IUnknown's three, then GetName, GetAttribute,
// GetFirstChild, GetNextSibling, GetXml.
#pragma once

#include <string_view>

#include "platform/com.h"

using BSTR = char16_t*;

// Each element holds a reference on its document, so an element (or a child handed out of it)
// stays readable as long as it is held. Texts come back as BSTRs that the caller frees with
// SysFreeString; out pointers are null whenever the result is not S_OK.
struct ISchemeElement : IUnknown {
  virtual HRESULT GetName(BSTR* name) = 0;
  // Attribute names match exactly. S_FALSE when the element has no such attribute.
  virtual HRESULT GetAttribute(const char16_t* name, BSTR* value) = 0;
  // Child elements only, in document order; S_FALSE when there is none (or no further one).
  virtual HRESULT GetFirstChild(ISchemeElement** child) = 0;
  virtual HRESULT GetNextSibling(ISchemeElement** sibling) = 0;
  // The element and everything inside it as XML text, without indentation.
  virtual HRESULT GetXml(BSTR* xml) = 0;

 protected:
  ~ISchemeElement() = default;
};

extern const IID IID_ISchemeElement;

namespace platform::home {

// Parses an XML text into a document of the device's DOM and hands out its document element.
// E_INVALIDARG for a text that is not well-formed or holds no element.
HRESULT LoadSchemeElement(std::u16string_view xml, ISchemeElement** element);

}  // namespace platform::home
