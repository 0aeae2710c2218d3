// The home screen hands its scheme elements over as elements of the device's XML DOM, while the
// model reads XML only through documents of its own access layer. This bridge copies an element,
// with everything inside it, into such a document, and finds the elements of a scheme text that
// the band hands on to a plugin it hosts.
#pragma once

#include <memory>
#include <string_view>

#include "model/xml.h"
#include "platform/home.h"

namespace ts {

// A document whose document element is a copy of the element; null for a null element or one
// whose text does not come through.
std::unique_ptr<XmlDocument> CopySchemeElement(ISchemeElement* element);

// The copy's element, or the null node when there is no copy.
XmlNode ElementOf(const std::unique_ptr<XmlDocument>& copy);

// Element names compare as the model compares them (XmlNameIs).
bool SchemeNameIs(ISchemeElement* element, std::u16string_view name);

// The last child element of parent with that name; null when there is none.
ComPtr<ISchemeElement> LastSchemeChildNamed(ISchemeElement* parent, std::u16string_view name);

}  // namespace ts
