#include "model/xml.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <variant>

#include "model/strings.h"
#include "model/xml_access.h"
#include "model/xml_chars.h"
#include "model/xml_encoding.h"
#include "platform/files.h"
#include "platform/text.h"

namespace ts {

namespace {

using platform::text::FromUtf8;
using platform::text::ToUtf8;

// A full DOM keeps everything it reads, whitespace between elements included, so that a document
// that is loaded, changed and saved again keeps all it does not change.
constexpr unsigned kParseOptions = pugi::parse_full | pugi::parse_ws_pcdata;
// White space between elements changes only which nodes are made, never whether a text parses.
constexpr unsigned kElementParseOptions = pugi::parse_full;

// Enumerated attributes are read into a buffer of 256 characters.
constexpr size_t kEnumTextLimit = 255;

pugi::xml_node Pugi(XmlNode node) { return XmlAccess::Node(node); }

class StringWriter : public pugi::xml_writer {
 public:
  void write(const void* data, size_t size) override {
    bytes.append(static_cast<const char*>(data), size);
  }
  std::string bytes;
};

std::string Serialize(const pugi::xml_document& doc) {
  StringWriter writer;
  const pugi::xml_node first = XmlAccess::FirstTopLevel(doc);
  const bool checkTexts = XmlAccess::MayNeedStorableTexts(doc);
  DeclareUtf8(first);
  for (pugi::xml_node node = first; node; node = node.next_sibling()) {
    if (node != first) writer.write("\r\n", 2);
    if (checkTexts) MakeXmlStorable(node);
    // Raw: the document's own text nodes give its layout; pugixml adds no indentation.
    node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
  }
  return std::move(writer.bytes);
}

bool Parse(pugi::xml_document& doc, const void* bytes, size_t size, pugi::xml_encoding encoding,
           unsigned options = kParseOptions) {
  const bool parsed = doc.load_buffer(bytes, size, options, encoding);
  if (!parsed) doc.reset();
  XmlAccess::AddHolder(doc);
  XmlAccess::NoteParsed(doc);
  return parsed;
}

// A file that cannot be read parses as an empty text, which leaves the document empty. The file's
// text is parsed in place, without a copy, and stays with the document.
void ParseFile(XmlDocument& document, std::u16string_view path, unsigned options) {
  auto text = std::make_unique<std::string>();
  if (!platform::files::ReadFile(path, *text)) text->clear();
  // Known before the text is parsed in place, which writes over it.
  const bool asDeclaredInUtf8 = ReadsAsDeclaredInUtf8(*text);
  pugi::xml_document& doc = XmlAccess::Doc(document);
  doc.reset();  // nothing points into the old text any more
  const pugi::xml_parse_result parsed =
      doc.load_buffer_inplace(text->data(), text->size(), options, pugi::encoding_auto);
  XmlAccess::Text(document) = std::move(text);
  XmlAccess::ReadAsDeclared(document) =
      !parsed || parsed.encoding != pugi::encoding_utf8 || asDeclaredInUtf8;
  if (!parsed) doc.reset();
  XmlAccess::AddHolder(doc);
  XmlAccess::NoteParsed(doc);
}

// Runs an attribute operation, turning a failed allocation into the status the callers expect.
template <class Operation>
HRESULT Guarded(Operation operation) {
  try {
    return operation();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

// Values are converted from the document's own UTF-8 text: numbers and booleans are ASCII, and a
// byte outside ASCII makes them unconvertible in either form.
std::optional<int32_t> ParseInt(std::string_view digits) {
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
  int64_t magnitude = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  const int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

bool EqualsAsciiNoCase(std::string_view text, std::string_view lowerWord) {
  if (text.size() != lowerWord.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (platform::text::LowerAscii(text[i]) != lowerWord[i]) return false;
  }
  return true;
}

std::optional<bool> ParseBool(std::string_view text) {
  if (EqualsAsciiNoCase(text, "true")) return true;
  if (EqualsAsciiNoCase(text, "false")) return false;
  return std::nullopt;
}

// The bytes at that place, read as one word whatever their alignment.
template <class Word>
uint64_t LoadWord(const char* at) {
  Word word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The bytes are tested a word at a time, as a loop over single bytes cost more than the rest of
// reading most values. Two words that overlap cover any length from one word to two, and a longer
// text takes whole words before its last one.
bool IsAscii(std::string_view text) {
  const char* const bytes = text.data();
  const size_t size = text.size();
  uint64_t seen = 0;
  if (size >= 8) {
    for (size_t at = 0; at + 8 < size; at += 8) seen |= LoadWord<uint64_t>(bytes + at);
    seen |= LoadWord<uint64_t>(bytes + size - 8);
  } else if (size >= 4) {
    seen = LoadWord<uint32_t>(bytes) | LoadWord<uint32_t>(bytes + size - 4);
  } else if (size >= 2) {
    seen = LoadWord<uint16_t>(bytes) | LoadWord<uint16_t>(bytes + size - 2);
  } else if (size == 1) {
    seen = static_cast<unsigned char>(bytes[0]);
  }
  return (seen & 0x8080808080808080) == 0;
}

// The document's UTF-8 text as the model's UTF-16 string. Texts are nearly always ASCII, which
// widens unit for byte into a string made at its size (resizing one would first clear it for
// nothing); any other goes through the full decoder.
void AssignWide(std::u16string& value, const char* text) {
  const std::string_view narrow(text);
  value = IsAscii(narrow) ? std::u16string(narrow.begin(), narrow.end()) : FromUtf8(narrow);
}

// EqualNoCase of an ASCII text and a word without widening the text: ASCII letters compare by
// their capitals, as in EqualNoCase; a word outside ASCII is compared with the widened text.
bool AsciiTextIsWord(std::string_view text, std::u16string_view word) {
  if (text.size() != word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    // The text is ASCII: a byte equal to the unit is the same character, as files mostly write
    // the words.
    if (static_cast<unsigned char>(text[i]) == word[i]) continue;
    if (word[i] >= 0x80) return EqualNoCase(std::u16string(text.begin(), text.end()), word);
    if (platform::text::UpperAscii<char16_t>(static_cast<unsigned char>(text[i])) !=
        platform::text::UpperAscii(word[i]))
      return false;
  }
  return true;
}

// The value of the first row whose word equals the text's first 255 characters, letter case
// ignored. A text outside ASCII is decoded first.
std::optional<int32_t> EnumValue(std::string_view text, std::span<const XmlEnumEntry> table) {
  if (IsAscii(text)) {
    const std::string_view word = text.substr(0, kEnumTextLimit);
    for (const XmlEnumEntry& entry : table) {
      if (AsciiTextIsWord(word, entry.name)) return entry.value;
    }
    return std::nullopt;
  }
  const std::u16string decoded = FromUtf8(text);
  const std::u16string_view word = std::u16string_view(decoded).substr(0, kEnumTextLimit);
  for (const XmlEnumEntry& entry : table) {
    if (EqualNoCase(word, entry.name)) return entry.value;
  }
  return std::nullopt;
}

// Converts an attribute's text into a field's destination; text that does not convert leaves it.
struct StoreText {
  void operator()(int32_t* value) const {
    if (const auto number = ParseInt(text)) *value = *number;
  }
  void operator()(bool* value) const {
    if (const auto flag = ParseBool(text)) *value = *flag;
  }
  void operator()(std::u16string* value) const { AssignWide(*value, text); }
  void operator()(const XmlField::Enum& field) const {
    if (const auto number = EnumValue(text, field.table)) *field.value = *number;
  }
  const char* text;
};

// The full comparison of SameName, for a name with a unit outside ASCII.
bool SameNameConverted(const char* attribute, std::u16string_view name) {
  return std::string_view(attribute) == XmlNarrow(name).view();
}

// Whether the attribute's name is the wanted one, exactly as pugixml compares it with the name's
// UTF-8 form, which ends at a zero. Up to the first unit outside ASCII both forms agree unit for
// byte, so the model's names compare without being converted. An unnamed attribute matches
// nothing, as in pugixml's own look-up.
bool SameName(const char* attribute, std::u16string_view name) {
  if (*attribute == '\0') return false;
  size_t i = 0;
  // Equal units between 1 and 0x7F are equal characters; the first other unit decides.
  while (i < name.size() && static_cast<unsigned char>(attribute[i]) == name[i] &&
         static_cast<char16_t>(name[i] - 1) < 0x7F) {
    ++i;
  }
  if (i == name.size() || name[i] == u'\0') return attribute[i] == '\0';
  return name[i] >= 0x80 && SameNameConverted(attribute, name);
}

// SameName for a field; an ASCII name, as nearly all are, compares its units with the bytes
// alone: none of them is zero, so an equal byte is never the attribute's end.
bool SameField(const char* attribute, const XmlField& field) {
  if (!field.ascii) return SameName(attribute, field.name);
  const std::u16string_view name = field.name;
  size_t i = 0;
  while (i < name.size() && static_cast<unsigned char>(attribute[i]) == name[i]) ++i;
  return !name.empty() && i == name.size() && attribute[i] == '\0';
}

// One field for each bit of the mask of fields still unread.
constexpr size_t kFieldsPerPass = 64;

// The pass of XmlGetAttributes over at most kFieldsPerPass fields. A field takes the first
// attribute of its name and no later one. Attributes are mostly written in the order of the
// fields, so the search for each starts after the field found last.
void ReadFields(pugi::xml_node node, std::span<const XmlField> fields) {
  const size_t count = fields.size();
  uint64_t unread = count == kFieldsPerPass ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
  size_t start = 0;
  for (pugi::xml_attribute attribute = node.first_attribute(); attribute && unread;
       attribute = attribute.next_attribute()) {
    const char* name = attribute.name();
    for (size_t step = 0, i = start; step < count; ++step, i = i + 1 == count ? 0 : i + 1) {
      const uint64_t bit = uint64_t{1} << i;
      if (!(unread & bit) || !SameField(name, fields[i])) continue;
      unread &= ~bit;
      std::visit(StoreText{attribute.value()}, fields[i].destination);
      start = i + 1 == count ? 0 : i + 1;
      break;
    }
  }
}

// Writes one attribute of an element. A fresh element had no attributes when the caller's writes
// began, which under distinct names leaves none to replace: the search is spared. A value known
// to be plain (see IsPlainXmlText) says so, which spares the check.
HRESULT WriteAttribute(pugi::xml_node node, std::u16string_view name, std::string_view value,
                       bool plainValue, bool fresh) {
  const XmlNarrow narrowName(name);
  XmlAccess::NoteText(node, narrowName.plain() && plainValue);
  pugi::xml_attribute attribute =
      fresh ? pugi::xml_attribute() : node.attribute(narrowName.c_str());
  if (!attribute) attribute = node.append_attribute(narrowName.c_str());
  if (!attribute || !attribute.set_value(value.data(), value.size())) return E_OUTOFMEMORY;
  return S_OK;
}

// A new last child of parent: an element of that name or a text node of that text. Null, with
// nothing left behind, when the parent cannot hold it or memory is short.
XmlNode AppendInPlace(XmlNode parent, pugi::xml_node_type type, std::u16string_view text) {
  pugi::xml_node node = Pugi(parent);
  if (!node) return XmlNode();
  const XmlNarrow narrow(text);
  XmlAccess::NoteText(node, narrow.plain());
  pugi::xml_node child = node.append_child(type);
  if (!child) return XmlNode();
  const bool set =
      type == pugi::node_element ? child.set_name(narrow.c_str()) : child.set_value(narrow.c_str());
  if (!set) {
    node.remove_child(child);
    return XmlNode();
  }
  return XmlAccess::WrapHeld(child);
}

}  // namespace

// --- Documents and files -------------------------------------------------------------------------

std::unique_ptr<XmlDocument> XmlCreateDocument() {
  try {
    return std::make_unique<XmlDocument>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

HRESULT XmlLoad(XmlDocument& doc, std::u16string_view path) {
  ParseFile(doc, path, kParseOptions);
  return S_OK;
}

HRESULT XmlLoadElements(XmlDocument& doc, std::u16string_view path) {
  ParseFile(doc, path, kElementParseOptions);
  return S_OK;
}

HRESULT XmlLoadText(XmlDocument& doc, std::u16string_view text) {
  const std::string bytes = ToUtf8(text);
  const bool parsed = Parse(XmlAccess::Doc(doc), bytes.data(), bytes.size(), pugi::encoding_utf8);
  XmlAccess::Text(doc).reset();           // the document keeps a copy of its own
  XmlAccess::ReadAsDeclared(doc) = true;  // characters, not bytes: no encoding to misread
  return parsed ? S_OK : S_FALSE;
}

bool XmlLoadedAsDeclared(const XmlDocument& doc) { return XmlAccess::ReadAsDeclared(doc); }

std::u16string XmlSaveText(const XmlDocument& doc) {
  return FromUtf8(Serialize(XmlAccess::Doc(doc)));
}

HRESULT XmlSave(const XmlDocument& doc, std::u16string_view path) {
  // The old file is replaced only by a complete new one: a failed save leaves it as it was.
  return platform::files::ReplaceFile(path, Serialize(XmlAccess::Doc(doc))) ? S_OK : E_FAIL;
}

HRESULT XmlAppendText(XmlNode parent, std::u16string_view text) {
  try {
    return AppendInPlace(parent, pugi::node_pcdata, text) ? S_OK : S_FALSE;
  } catch (const std::bad_alloc&) {
    return S_FALSE;
  }
}

XmlNode XmlAppendElement(XmlNode parent, std::u16string_view name) {
  try {
    return AppendInPlace(parent, pugi::node_element, name);
  } catch (const std::bad_alloc&) {
    return XmlNode();
  }
}

namespace {

// XmlNameIs on the node's own UTF-8 name. The model's element names are ASCII, and those compare
// byte for unit, as EqualNoCase compares ASCII letters. A byte or unit outside ASCII needs the
// converted name.
bool NameIs(const char* narrow, std::u16string_view name) {
  size_t i = 0;
  for (; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(narrow[i]);
    if (byte == name[i] && byte != 0 && byte < 0x80) continue;
    if (byte == 0) return false;
    if (byte >= 0x80 || name[i] >= 0x80) return EqualNoCase(FromUtf8(narrow), name);
    if (platform::text::UpperAscii<char16_t>(byte) != platform::text::UpperAscii(name[i]))
      return false;
  }
  if (narrow[i] == '\0') return true;
  return static_cast<unsigned char>(narrow[i]) >= 0x80 && EqualNoCase(FromUtf8(narrow), name);
}

// The first element of that name from node on, node itself included.
XmlNode ElementFrom(pugi::xml_node node, std::u16string_view name) {
  for (; node; node = node.next_sibling()) {
    if (node.type() == pugi::node_element && NameIs(node.name(), name)) {
      return XmlAccess::WrapHeld(node);
    }
  }
  return XmlNode();
}

}  // namespace

bool XmlNameIs(XmlNode node, std::u16string_view name) {
  return node && NameIs(Pugi(node).name(), name);
}

XmlNode XmlFirstElement(XmlNode parent, std::u16string_view name) {
  // FirstChild steps over the holder; no sibling after it is free.
  const XmlNode first = parent ? parent.FirstChild() : XmlNode();
  return first ? ElementFrom(Pugi(first), name) : XmlNode();
}

XmlNode XmlNextElement(XmlNode child, std::u16string_view name) {
  return child ? ElementFrom(Pugi(child).next_sibling(), name) : XmlNode();
}

// --- Attributes ----------------------------------------------------------------------------------

HRESULT XmlGetAttributes(XmlNode element, std::span<const XmlField> fields) {
  const pugi::xml_node node = Pugi(element);
  if (node.type() != pugi::node_element) return S_FALSE;
  return Guarded([&] {
    for (size_t first = 0; first < fields.size(); first += kFieldsPerPass) {
      ReadFields(node, fields.subspan(first, std::min(kFieldsPerPass, fields.size() - first)));
    }
    return S_OK;
  });
}

namespace {

// A single attribute reader: a node that is no element reads as an absent attribute.
HRESULT GetOne(XmlNode element, const XmlField& field) {
  const HRESULT hr = XmlGetAttributes(element, {&field, 1});
  return FAILED(hr) ? hr : S_OK;
}

}  // namespace

HRESULT XmlGetInt(XmlNode element, std::u16string_view name, int32_t& value) {
  return GetOne(element, XmlField(name, value));
}

HRESULT XmlGetBool(XmlNode element, std::u16string_view name, bool& value) {
  return GetOne(element, XmlField(name, value));
}

HRESULT XmlGetString(XmlNode element, std::u16string_view name, std::u16string& value) {
  return GetOne(element, XmlField(name, value));
}

HRESULT XmlGetEnum(XmlNode element, std::u16string_view name, int32_t& value,
                   std::span<const XmlEnumEntry> table) {
  const XmlField field(name, value, table);
  // Any failure to read the word is a failed read of the setting.
  return FAILED(XmlGetAttributes(element, {&field, 1})) ? E_FAIL : S_OK;
}

HRESULT XmlSetAttributes(XmlNode element, std::span<const XmlValue> values) {
  const pugi::xml_node node = Pugi(element);
  if (node.type() != pugi::node_element) return S_OK;
  return Guarded([&] {
    const bool fresh = !node.first_attribute();
    HRESULT result = S_OK;
    for (const XmlValue& value : values) {
      if (value.name.empty()) continue;  // writes nothing, whatever the value
      const HRESULT hr = XmlWithStoredText(value, [&](std::string_view text, bool plain) {
        return WriteAttribute(node, value.name, text, plain, fresh);
      });
      if (FAILED(hr)) return hr;
      if (hr != S_OK) result = hr;
    }
    return result;
  });
}

HRESULT XmlSetInt(XmlNode element, std::u16string_view name, int32_t value) {
  const XmlValue one(name, value);
  return XmlSetAttributes(element, {&one, 1});
}

HRESULT XmlSetBool(XmlNode element, std::u16string_view name, bool value) {
  const XmlValue one(name, value);
  return XmlSetAttributes(element, {&one, 1});
}

HRESULT XmlSetString(XmlNode element, std::u16string_view name, std::u16string_view value) {
  const XmlValue one(name, value);
  return XmlSetAttributes(element, {&one, 1});
}

HRESULT XmlSetEnum(XmlNode element, std::u16string_view name, int32_t value,
                   std::span<const XmlEnumEntry> table) {
  const XmlValue one(name, value, table);
  return XmlSetAttributes(element, {&one, 1});
}

}  // namespace ts
