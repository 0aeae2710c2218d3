// The device's configuration manager: applies provisioning documents to the device's settings.
//
// A document is a "wap-provisioningdoc" whose top-level "characteristic" elements name a
// configuration provider by their "type": "Registry", or "Home" for the home screen's settings,
// which live in the registry as well. Inside a provider, nested "characteristic" elements give a
// registry key: the outermost type is a key path that starts with its root
// ("HKCU\ControlPanel\Home"), each one further in adds a subkey. A "parm" inside a key sets one
// of its values:
//   name         the value's name
//   value        its text
//   datatype     "string" (the default) or "integer" (an unsigned 32-bit decimal number)
//   translation  optional; "install" is accepted, and the text is taken as it stands
// Anything the manager does not know (an element, a provider, a root, a datatype, a number, a
// translation) refuses the whole document before any value is written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com.h"

namespace platform::provisioning {

// The flag that asks for the document to be applied; a call without it applies nothing.
constexpr uint32_t kProcessDocument = 1;

// Applies the document and gives S_OK with the document as applied in reply. Otherwise:
//   E_INVALIDARG  flags without kProcessDocument, or a text that is not well-formed XML; the
//                 reply is an empty "<wap-provisioningdoc/>";
//   E_FAIL        a document that cannot be applied, nothing written; the reply is the document
//                 with the element that could not be applied renamed with "-error" added
//                 ("parm-error", "characteristic-error");
//   E_FAIL        a value the registry did not take, the values before it written; the reply is
//                 the document.
// The reply belongs to the caller.
HRESULT ProcessConfiguration(std::u16string_view document, uint32_t flags, std::u16string& reply);

}  // namespace platform::provisioning
