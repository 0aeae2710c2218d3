/*
 * Scans the raw bytes of a text for the encoding its XML declaration names, without parsing the
 * document, and compares that name with the spellings of UTF-8. The same comparison decides
 * whether the declaration node of a parsed tree has its encoding rewritten.
 */
#include "model/xml_encoding.h"

#include <algorithm>

namespace ts {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only name is folded, so the words compared must be lower case: "UTF-8" matches "utf-8".
bool NamesUtf8(std::string_view name) {
  const auto is = [&](std::string_view word) {
    return name.size() == word.size() && std::equal(name.begin(), name.end(), word.begin(),
                                                    [](char a, char b) { return Lower(a) == b; });
  };
  return is("utf-8") || is("utf8");
}

bool IsAscii(std::string_view text) {
  // Where char is signed, bytes from 0x80 up are negative and would pass without the cast.
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The value of the encoding in the declaration the text opens with; empty when it has none.
std::string_view DeclaredEncoding(std::string_view text) {
  if (text.substr(0, kUtf8Mark.size()) == kUtf8Mark) text.remove_prefix(kUtf8Mark.size());
  // The size test keeps text[5] in range; requiring a space there turns away "<?xml-stylesheet".
  if (text.substr(0, 5) != "<?xml" || text.size() < 6 || !IsSpace(text[5])) return {};
  std::string_view declaration = text.substr(0, text.find("?>"));
  const size_t name = declaration.find("encoding");
  if (name == std::string_view::npos) return {};
  declaration.remove_prefix(name + 8);
  while (!declaration.empty() && IsSpace(declaration.front())) declaration.remove_prefix(1);
  if (declaration.empty() || declaration.front() != '=') return {};
  declaration.remove_prefix(1);
  while (!declaration.empty() && IsSpace(declaration.front())) declaration.remove_prefix(1);
  if (declaration.empty() || (declaration.front() != '"' && declaration.front() != '\'')) return {};
  const char quote = declaration.front();
  declaration.remove_prefix(1);
  // With no closing quote, find gives npos and the rest of the declaration is returned.
  return declaration.substr(0, declaration.find(quote));
}

}  // namespace

bool ReadsAsDeclaredInUtf8(std::string_view text) {
  const std::string_view declared = DeclaredEncoding(text);
  // An empty value counts as no declaration; the whole text is scanned only for a foreign name.
  return declared.empty() || NamesUtf8(declared) || IsAscii(text);
}

void DeclareUtf8(pugi::xml_node firstTopLevel) {
  // A null node, as from an empty document, also returns here.
  if (firstTopLevel.type() != pugi::node_declaration) return;
  pugi::xml_attribute declared = firstTopLevel.attribute("encoding");
  if (declared && !NamesUtf8(declared.value())) declared.set_value("UTF-8");
}

}  // namespace ts
