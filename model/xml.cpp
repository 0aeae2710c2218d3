#include "model/xml.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <new>
#include <optional>
#include <string>

#include "model/strings.h"
#include "model/xml_access.h"
#include "platform/files.h"
#include "platform/text.h"

namespace ts {

namespace {

using platform::text::FromUtf8;
using platform::text::ToUtf8;

// A full DOM keeps everything it reads, whitespace between elements included, so that a document
// that is loaded, changed and saved again keeps all it does not change.
constexpr unsigned kParseOptions = pugi::parse_full | pugi::parse_ws_pcdata;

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
  for (pugi::xml_node node = first; node; node = node.next_sibling()) {
    if (node != first) writer.write("\r\n", 2);
    // Raw: the document's own text nodes give its layout; pugixml adds no indentation.
    node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
  }
  return std::move(writer.bytes);
}

bool Parse(pugi::xml_document& doc, const void* bytes, size_t size, pugi::xml_encoding encoding) {
  const bool parsed = doc.load_buffer(bytes, size, kParseOptions, encoding);
  if (!parsed) doc.reset();
  XmlAccess::AddHolder(doc);
  return parsed;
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
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerWord[i]) return false;
  }
  return true;
}

std::optional<bool> ParseBool(std::string_view text) {
  if (EqualsAsciiNoCase(text, "true")) return true;
  if (EqualsAsciiNoCase(text, "false")) return false;
  return std::nullopt;
}

// The document's UTF-8 text as the model's UTF-16 string. Texts are nearly always ASCII, which
// widens unit by unit; any other goes through the full decoder.
void AssignWide(std::u16string& value, std::string_view text) {
  unsigned char seen = 0;
  for (const char c : text) seen |= static_cast<unsigned char>(c);
  value = seen < 0x80 ? std::u16string(text.begin(), text.end()) : FromUtf8(text);
}

// The attribute's text as the document holds it (UTF-8); nullopt when there is no such attribute.
std::optional<std::string_view> AttributeText(XmlNode element, std::u16string_view name) {
  const pugi::xml_node node = Pugi(element);
  if (node.type() != pugi::node_element || name.empty()) return std::nullopt;
  const pugi::xml_attribute attribute = node.attribute(XmlNarrow(name).c_str());
  if (!attribute) return std::nullopt;
  return std::string_view(attribute.value());
}

HRESULT SetAttribute(XmlNode element, std::u16string_view name, std::string_view value) {
  if (!element.IsElement() || name.empty()) return S_OK;
  pugi::xml_node node = Pugi(element);
  const XmlNarrow narrowName(name);
  pugi::xml_attribute attribute = node.attribute(narrowName.c_str());
  if (!attribute) attribute = node.append_attribute(narrowName.c_str());
  if (!attribute || !attribute.set_value(value.data(), value.size())) return E_OUTOFMEMORY;
  return S_OK;
}

HRESULT SetAttribute(XmlNode element, std::u16string_view name, std::u16string_view value) {
  const XmlNarrow narrow(value);
  return SetAttribute(element, name, narrow.view());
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
  std::string bytes;
  if (!platform::files::ReadFile(path, bytes)) bytes.clear();
  Parse(XmlAccess::Doc(doc), bytes.data(), bytes.size(), pugi::encoding_auto);
  return S_OK;
}

HRESULT XmlLoadText(XmlDocument& doc, std::u16string_view text) {
  const std::string bytes = ToUtf8(text);
  return Parse(XmlAccess::Doc(doc), bytes.data(), bytes.size(), pugi::encoding_utf8) ? S_OK
                                                                                     : S_FALSE;
}

std::u16string XmlSaveText(const XmlDocument& doc) {
  return FromUtf8(Serialize(XmlAccess::Doc(doc)));
}

HRESULT XmlSave(const XmlDocument& doc, std::u16string_view path) {
  // The old file is replaced only by a complete new one: a failed save leaves it as it was.
  return platform::files::ReplaceFile(path, Serialize(XmlAccess::Doc(doc))) ? S_OK : E_FAIL;
}

HRESULT XmlAppendText(XmlNode parent, std::u16string_view text) {
  const XmlNode node = parent.CreateTextNode(text);
  return node && parent.AppendChild(node) ? S_OK : S_FALSE;
}

bool XmlNameIs(XmlNode node, std::u16string_view name) {
  if (!node) return false;
  // A name's UTF-16 form is never longer than its UTF-8 one. The model's element names are short
  // and ASCII, and those compare from a copy on the stack instead of a converted string.
  const std::string_view narrow = Pugi(node).name();
  if (narrow.size() < name.size()) return false;
  std::array<char16_t, 32> wide;
  if (narrow.size() == name.size() && narrow.size() <= wide.size() &&
      std::all_of(narrow.begin(), narrow.end(), [](char c) { return (c & 0x80) == 0; })) {
    std::copy(narrow.begin(), narrow.end(), wide.begin());
    return EqualNoCase(std::u16string_view(wide.data(), narrow.size()), name);
  }
  return EqualNoCase(node.Name(), name);
}

// --- Attributes ----------------------------------------------------------------------------------

HRESULT XmlGetInt(XmlNode element, std::u16string_view name, int32_t& value) {
  return Guarded([&] {
    if (const auto text = AttributeText(element, name)) {
      if (const auto number = ParseInt(*text)) value = *number;
    }
    return S_OK;
  });
}

HRESULT XmlGetBool(XmlNode element, std::u16string_view name, bool& value) {
  return Guarded([&] {
    if (const auto text = AttributeText(element, name)) {
      if (const auto flag = ParseBool(*text)) value = *flag;
    }
    return S_OK;
  });
}

HRESULT XmlGetString(XmlNode element, std::u16string_view name, std::u16string& value) {
  return Guarded([&] {
    if (const auto text = AttributeText(element, name)) AssignWide(value, *text);
    return S_OK;
  });
}

HRESULT XmlGetEnum(XmlNode element, std::u16string_view name, int32_t& value,
                   std::span<const XmlEnumEntry> table) {
  // Any failure to read the word is a failed read of the setting.
  const HRESULT hr = Guarded([&] {
    const auto text = AttributeText(element, name);
    if (!text) return S_OK;
    const std::u16string wide = FromUtf8(*text);
    const std::u16string_view word = std::u16string_view(wide).substr(0, kEnumTextLimit);
    for (const XmlEnumEntry& entry : table) {
      if (EqualNoCase(word, entry.name)) {
        value = entry.value;
        break;
      }
    }
    return S_OK;
  });
  return FAILED(hr) ? E_FAIL : hr;
}

HRESULT XmlSetInt(XmlNode element, std::u16string_view name, int32_t value) {
  return Guarded([&] { return SetAttribute(element, name, std::to_string(value)); });
}

HRESULT XmlSetBool(XmlNode element, std::u16string_view name, bool value) {
  return Guarded(
      [&] { return SetAttribute(element, name, std::string_view(value ? "true" : "false")); });
}

HRESULT XmlSetString(XmlNode element, std::u16string_view name, std::u16string_view value) {
  return Guarded([&] { return SetAttribute(element, name, value); });
}

HRESULT XmlSetEnum(XmlNode element, std::u16string_view name, int32_t value,
                   std::span<const XmlEnumEntry> table) {
  return Guarded([&] {
    if (!element.IsElement() || name.empty()) return S_OK;
    for (const XmlEnumEntry& entry : table) {
      if (entry.value == value) return SetAttribute(element, name, entry.name);
    }
    return S_FALSE;
  });
}

}  // namespace ts
