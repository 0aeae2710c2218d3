// The home screen hands its scheme elements over as node handles of the process's XML library,
// while the model reads XML only through documents of its own access layer. This bridge copies an
// element, with everything inside it, into such a document.
#pragma once

#include <memory>

#include "model/xml.h"
#include "platform/home.h"

namespace ts {

// A document whose document element is a copy of the element; null for a null handle or a node
// that is not an element.
std::unique_ptr<XmlDocument> CopySchemeElement(SchemeNode* element);

// The copy's element, or the null node when there is no copy.
XmlNode ElementOf(const std::unique_ptr<XmlDocument>& copy);

}  // namespace ts
