#include "emulator/home/scheme.h"

#include <algorithm>

#include "platform/files.h"

namespace tsemu {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool HasName(pugi::xml_node node, std::string_view name) {
  const std::string_view own = node.name();
  return node.type() == pugi::node_element && own.size() == name.size() &&
         std::equal(own.begin(), own.end(), name.begin(),
                    [](char a, char b) { return Lower(a) == Lower(b); });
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
    if (HasName(child, "default") && !scheme.defaults_) scheme.defaults_ = child;
    if (HasName(child, "plugin")) scheme.plugins_.push_back(child);
  }
  return scheme;
}

}  // namespace tsemu
