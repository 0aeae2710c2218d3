/*
 * Makes texts fit for an XML file: control characters other than tab and line breaks, malformed
 * UTF-8, surrogates, U+FFFE and U+FFFF become U+FFFD. The tree walk passes names and values
 * through XmlStorableText, which decodes only from the first byte outside plain ASCII. It returns
 * nullopt when nothing had to change, so the tree is written only where a replacement was made.
 */
#include "model/xml_chars.h"

#include <cstdint>

namespace ts {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsPlainByte(unsigned char byte) {
  return (byte >= 0x20 && byte < 0x80) || byte == '\t' || byte == '\n' || byte == '\r';
}

struct Sequence {
  size_t length;  // bytes taken
  bool storable;
};

// The character at the start of text. A byte that begins no UTF-8 sequence is one of its own.
Sequence NextSequence(std::string_view text) {
  // The text must not be empty.
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {1, IsPlainByte(lead)};
  size_t length = 0;
  char32_t c = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07, least = 0x10000;
  } else {
    return {1, false};
  }
  // A broken sequence gives up only its first byte, so a good character behind it survives: E2 82
  // 41 becomes two replacements and then "A".
  if (text.size() < length) return {1, false};
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return {1, false};
    c = c << 6 | (next & 0x3F);
  }
  // Refuses overlong forms: E0 80 AF decodes to 0x2F, below the 0x800 that three bytes must reach.
  if (c < least || c > 0x10FFFF) return {1, false};
  // These are complete sequences, so ED A0 80 (U+D800) is taken whole and gives one replacement,
  // not three.
  return {length, !(c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFE && c != 0xFFFF};
}

// Nodes and attributes both have a name and a value.
template <class Handle>
void MakeStorable(Handle handle) {
  if (const auto name = XmlStorableText(handle.name())) handle.set_name(name->c_str());
  if (const auto value = XmlStorableText(handle.value())) handle.set_value(value->c_str());
}

}  // namespace

bool IsPlainXmlText(std::string_view text) {
  for (const char c : text) {
    if (!IsPlainByte(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::optional<std::string> XmlStorableText(std::string_view text) {
  size_t first = 0;
  while (first < text.size() && IsPlainByte(static_cast<unsigned char>(text[first]))) ++first;
  if (first == text.size()) return std::nullopt;
  std::string out(text.substr(0, first));
  bool changed = false;
  for (size_t pos = first; pos < text.size();) {
    const Sequence next = NextSequence(text.substr(pos));
    if (next.storable) {
      out.append(text.substr(pos, next.length));
    } else {
      out += kReplacement;
      changed = true;
    }
    pos += next.length;
  }
  // Valid text beyond ASCII, such as accented letters, ends here.
  if (!changed) return std::nullopt;
  return out;
}

void MakeXmlStorable(pugi::xml_node node) {
  // Without recursion: a document may nest deeper than the stack would allow.
  for (pugi::xml_node current = node; current;) {
    MakeStorable(current);
    for (pugi::xml_attribute attribute : current.attributes()) MakeStorable(attribute);
    if (current.first_child()) {
      current = current.first_child();
      continue;
    }
    while (current != node && !current.next_sibling()) current = current.parent();
    // Being back at node ends the walk, so its own siblings stay untouched.
    current = current == node ? pugi::xml_node() : current.next_sibling();
  }
}

}  // namespace ts
