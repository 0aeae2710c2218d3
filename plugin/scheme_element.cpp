#include "plugin/scheme_element.h"

#include <pugixml.hpp>
#include <sstream>

#include "platform/text.h"

namespace ts {

std::unique_ptr<XmlDocument> CopySchemeElement(SchemeNode* element) {
  const pugi::xml_node node(reinterpret_cast<pugi::xml_node_struct*>(element));
  if (node.type() != pugi::node_element) return nullptr;
  std::ostringstream text;
  node.print(text, "", pugi::format_raw, pugi::encoding_utf8);
  std::unique_ptr<XmlDocument> copy = XmlCreateDocument();
  if (!copy || XmlLoadText(*copy, platform::text::FromUtf8(text.str())) != S_OK) return nullptr;
  return copy;
}

XmlNode ElementOf(const std::unique_ptr<XmlDocument>& copy) {
  return copy ? copy->DocumentElement() : XmlNode();
}

}  // namespace ts
