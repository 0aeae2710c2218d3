// The bridge between the XML handles and pugixml. Only the layer's own sources include it.
#pragma once

#include <pugixml.hpp>

#include "model/xml_dom.h"

namespace ts {

struct XmlAccess {
  static pugi::xml_node Node(XmlNode node) { return pugi::xml_node(node.node_); }
  // The handle of a node; null for the holder of free nodes, which no caller ever sees.
  static XmlNode Wrap(pugi::xml_node node);
  static pugi::xml_document& Doc(const XmlDocument& doc) { return *doc.doc_; }

  // A document that was just loaded or reset gets its holder of free nodes back.
  static void AddHolder(pugi::xml_document& doc);
  // The first of the nodes the document really holds.
  static pugi::xml_node FirstTopLevel(const pugi::xml_document& doc);
};

}  // namespace ts
