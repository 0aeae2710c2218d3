// A home-screen scheme: the XML document that names the home screen's plugins, in order, with
// their parameters, and the default element that holds the scheme's fonts and colours.
#pragma once

#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scheme_element.h"

namespace tsemu {

class Scheme {
 public:
  // nullopt when the file is missing or holds no "home" element.
  static std::optional<Scheme> FromFile(std::u16string_view devicePath);
  static std::optional<Scheme> FromText(std::string_view text);

  // The "default" element; a null node when the scheme has none.
  pugi::xml_node Defaults() const { return defaults_; }
  // The "plugin" elements in document order.
  const std::vector<pugi::xml_node>& PluginElements() const { return plugins_; }

 private:
  // Plugins keep element handles, so the document stays where it was parsed.
  std::unique_ptr<pugi::xml_document> document_;
  pugi::xml_node defaults_;
  std::vector<pugi::xml_node> plugins_;
};

// Element names of a scheme match without regard to case.
bool HasName(pugi::xml_node node, std::string_view name);

// Plugins get their elements as the device's XML DOM elements: this one holds a copy of the node
// and all inside it; null for a null node.
ComPtr<ISchemeElement> SchemeElementOf(pugi::xml_node node);
// The phone's own plugins read an element they are handed with this library: a copy of it as the
// document element of `into`; the null node for a null element or one that does not come through.
pugi::xml_node CopyOf(ISchemeElement* element, pugi::xml_document& into);

}  // namespace tsemu
