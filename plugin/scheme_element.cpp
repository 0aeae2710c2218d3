/*
 * Moves scheme elements into the model's XML layer by way of text: the element writes itself out
 * and the model parses the result. The name lookups work on the home screen's elements directly.
 */
#include "plugin/scheme_element.h"

#include "platform/com_runtime.h"
#include "platform/text.h"

namespace ts {

namespace {

using platform::com::UniqueBstr;

std::u16string_view TextOf(const UniqueBstr& text) {
  return {text.get(), platform::com::SysStringLen(text.get())};
}

}  // namespace

std::unique_ptr<XmlDocument> CopySchemeElement(ISchemeElement* element) {
  if (!element) return nullptr;
  BSTR xml = nullptr;
  // Compared with S_OK rather than tested by FAILED, so that a success code such as S_FALSE also
  // counts as no text.
  if (element->GetXml(&xml) != S_OK) return nullptr;
  const UniqueBstr text(xml);
  std::unique_ptr<XmlDocument> copy = XmlCreateDocument();
  if (!copy || XmlLoadText(*copy, TextOf(text)) != S_OK) return nullptr;
  return copy;
}

XmlNode ElementOf(const std::unique_ptr<XmlDocument>& copy) {
  return copy ? copy->DocumentElement() : XmlNode();
}

bool SchemeNameIs(ISchemeElement* element, std::u16string_view name) {
  BSTR own = nullptr;
  if (!element || element->GetName(&own) != S_OK) return false;
  const UniqueBstr text(own);
  return platform::text::EqualNoCase(TextOf(text), name);
}

ComPtr<ISchemeElement> LastSchemeChildNamed(ISchemeElement* parent, std::u16string_view name) {
  ComPtr<ISchemeElement> found;
  ComPtr<ISchemeElement> child;
  if (parent) parent->GetFirstChild(child.Put());
  while (child) {
    // The search runs on after a match, so a later child of the same name replaces an earlier one.
    if (SchemeNameIs(child.Get(), name)) found = child;
    // The next sibling needs its own pointer because child must stay held while it is being asked.
    ComPtr<ISchemeElement> next;
    child->GetNextSibling(next.Put());
    child = std::move(next);
  }
  return found;
}

}  // namespace ts
