#include "emulator/home/scheme.h"

#include <algorithm>
#include <sstream>

#include "platform/com_runtime.h"
#include "platform/files.h"
#include "platform/text.h"

namespace tsemu {

bool HasName(pugi::xml_node node, std::string_view name) {
  const std::string_view own = node.name();
  return node.type() == pugi::node_element && own.size() == name.size() &&
         std::equal(own.begin(), own.end(), name.begin(), [](char a, char b) {
           return platform::text::LowerAscii(a) == platform::text::LowerAscii(b);
         });
}

ComPtr<ISchemeElement> SchemeElementOf(pugi::xml_node node) {
  ComPtr<ISchemeElement> element;
  if (node.type() != pugi::node_element) return element;
  std::ostringstream text;
  node.print(text, "", pugi::format_raw, pugi::encoding_utf8);
  platform::home::LoadSchemeElement(platform::text::FromUtf8(text.str()), element.Put());
  return element;
}

pugi::xml_node CopyOf(ISchemeElement* element, pugi::xml_document& into) {
  // Emptied before anything can fail, so nodes the caller took from this document earlier are
  // invalid even when the null node comes back.
  into.reset();
  BSTR xml = nullptr;
  if (!element || element->GetXml(&xml) != S_OK) return {};
  const platform::com::UniqueBstr text(xml);
  const std::string utf8 =
      platform::text::ToUtf8({text.get(), platform::com::SysStringLen(text.get())});
  if (!into.load_buffer(utf8.data(), utf8.size())) return {};
  return into.document_element();
}

std::optional<Scheme> Scheme::FromFile(std::u16string_view devicePath) {
  std::string text;
  if (!platform::files::ReadFile(devicePath, text)) return std::nullopt;
  return FromText(text);
}

std::optional<Scheme> Scheme::FromText(std::string_view text) {
  Scheme scheme;
  scheme.document_ = std::make_unique<pugi::xml_document>();
  if (!scheme.document_->load_buffer(text.data(), text.size())) return std::nullopt;
  pugi::xml_node home;
  for (pugi::xml_node node : scheme.document_->children()) {
    if (HasName(node, "home")) {
      home = node;
      break;
    }
  }
  if (!home) return std::nullopt;
  for (pugi::xml_node child : home.children()) {
    // The first "default" element wins and later ones are ignored, while plugins are collected
    // without removing duplicates.
    if (HasName(child, "default") && !scheme.defaults_) scheme.defaults_ = child;
    if (HasName(child, "plugin")) scheme.plugins_.push_back(child);
  }
  return scheme;
}

}  // namespace tsemu
