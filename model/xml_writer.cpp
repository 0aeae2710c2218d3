#include "model/xml_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <variant>

#include "model/xml_access.h"
#include "model/xml_chars.h"
#include "platform/files.h"

namespace ts {

namespace {

// Where a text stands decides which characters the XML library escapes in it.
enum class Context { kName, kAttribute, kCharacterData, kInstruction };

// An instruction's data cannot hold its end, "?>", which the library writes as "? >".
void AppendInstructionData(std::string& out, std::string_view text) {
  for (size_t end = text.find("?>"); end != std::string_view::npos; end = text.find("?>")) {
    out.append(text.substr(0, end));
    out += "? >";
    text.remove_prefix(end + 2);
  }
  out.append(text);
}

// Which bytes the XML library escapes, by where they stand: a bit for each context.
constexpr uint8_t kEscapedInAttribute = 1;
constexpr uint8_t kEscapedInCharacterData = 2;

constexpr std::array<uint8_t, 256> MakeEscapeTable() {
  std::array<uint8_t, 256> table{};
  for (int byte = 0; byte < 0x20; ++byte) {
    table[byte] = kEscapedInAttribute;
    if (byte != '\t' && byte != '\n' && byte != '\r') table[byte] |= kEscapedInCharacterData;
  }
  table['&'] = table['<'] = kEscapedInAttribute | kEscapedInCharacterData;
  table['"'] = kEscapedInAttribute;
  table['>'] = kEscapedInCharacterData;
  return table;
}

constexpr std::array<uint8_t, 256> kEscapeTable = MakeEscapeTable();

// The entity of a byte that is escaped: a control character by its two decimal digits.
std::string_view Entity(unsigned char byte) {
  static constexpr std::array<std::array<char, 5>, 0x20> kControls = [] {
    std::array<std::array<char, 5>, 0x20> entities{};
    for (int byte = 0; byte < 0x20; ++byte) {
      entities[byte] = {'&', '#', static_cast<char>('0' + byte / 10),
                        static_cast<char>('0' + byte % 10), ';'};
    }
    return entities;
  }();
  switch (byte) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    default:
      return {kControls[byte].data(), kControls[byte].size()};
  }
}

uint8_t EscapedIn(Context context) {
  switch (context) {
    case Context::kAttribute:
      return kEscapedInAttribute;
    case Context::kCharacterData:
      return kEscapedInCharacterData;
    default:
      return 0;
  }
}

void AppendEscaped(std::string& out, std::string_view text, Context context) {
  if (context == Context::kInstruction) return AppendInstructionData(out, text);
  const uint8_t escaped = EscapedIn(context);
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!(kEscapeTable[byte] & escaped)) continue;
    out.append(text.data() + run, i - run);
    out.append(Entity(byte));
    run = i + 1;
  }
  out.append(text.data() + run, text.size() - run);
}

// A text as a saved document holds it: storable (see XmlStorableText), then escaped.
void AppendStored(std::string& out, std::string_view text, bool plain, Context context) {
  if (!plain) {
    if (const auto storable = XmlStorableText(text)) {
      AppendEscaped(out, *storable, context);
      return;
    }
  }
  AppendEscaped(out, text, context);
}

// Printable ASCII, tab, line feed and carriage return: the texts that are their own UTF-8 form
// and always storable.
bool IsPlainAscii(std::u16string_view text) {
  for (const char16_t unit : text) {
    if ((unit < 0x20 && unit != u'\t' && unit != u'\n' && unit != u'\r') || unit >= 0x80) {
      return false;
    }
  }
  return true;
}

// A plain ASCII text narrowed and escaped in one pass, through a buffer on the stack.
void AppendPlainAscii(std::string& out, std::u16string_view text, uint8_t escaped) {
  constexpr size_t kChunk = 256;
  constexpr size_t kLongestEntity = 6;  // "&quot;"
  char chunk[kChunk];
  size_t filled = 0;
  for (const char16_t unit : text) {
    if (filled + kLongestEntity > kChunk) {
      out.append(chunk, filled);
      filled = 0;
    }
    const auto byte = static_cast<unsigned char>(unit);
    if (!(kEscapeTable[byte] & escaped)) {
      chunk[filled++] = static_cast<char>(byte);
      continue;
    }
    const std::string_view entity = Entity(byte);
    std::copy(entity.begin(), entity.end(), chunk + filled);
    filled += entity.size();
  }
  out.append(chunk, filled);
}

// Narrows the text straight into the output, unit for byte, when it is printable ASCII without
// a character that is escaped anywhere: the text of nearly every name and value. False, with
// nothing written, for any other. Without an early exit the loop runs on whole vectors of units.
bool AppendPrintableUnescaped(std::string& out, std::u16string_view text) {
  const size_t start = out.size();
  out.resize(start + text.size());
  char* bytes = out.data() + start;
  const char16_t* units = text.data();
  unsigned other = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned unit = units[i];
    other |= (unit - 0x20 >= 0x60) | (unit == '&') | (unit == '<') | (unit == '>') | (unit == '"');
    bytes[i] = static_cast<char>(unit);
  }
  if (other == 0) return true;
  out.resize(start);
  return false;
}

// As above, from the model's UTF-16 text; plain ASCII, nearly every text, takes the short way.
void AppendStored(std::string& out, std::u16string_view text, Context context) {
  if (context != Context::kInstruction && AppendPrintableUnescaped(out, text)) return;
  if (context != Context::kInstruction && IsPlainAscii(text)) {
    AppendPlainAscii(out, text, EscapedIn(context));
    return;
  }
  const XmlNarrow narrow(text);
  AppendStored(out, narrow.view(), narrow.plain(), context);
}

}  // namespace

void XmlTextWriter::BeginNode() {
  if (startTagOpen_) {
    bytes_ += '>';
    startTagOpen_ = false;
  }
  if (depth_ == 0 && topLevelNodes_++ > 0) bytes_ += "\r\n";
}

void XmlTextWriter::ProcessingInstruction(std::u16string_view target, std::u16string_view data) {
  BeginNode();
  bytes_ += "<?";
  AppendStored(bytes_, target, Context::kName);
  if (!data.empty()) {
    bytes_ += ' ';
    AppendStored(bytes_, data, Context::kInstruction);
  }
  bytes_ += "?>";
}

void XmlTextWriter::StartElement(std::u16string_view name) {
  BeginNode();
  bytes_ += '<';
  AppendStored(bytes_, name, Context::kName);
  startTagOpen_ = true;
  ++depth_;
}

void XmlTextWriter::AttributeStart(std::u16string_view name) {
  bytes_ += ' ';
  AppendStored(bytes_, name, Context::kName);
  bytes_ += "=\"";
}

HRESULT XmlTextWriter::Attributes(std::span<const XmlValue> values) {
  HRESULT result = S_OK;
  for (const XmlValue& value : values) {
    if (value.name.empty()) continue;  // writes nothing, whatever the value
    // Texts are written from their UTF-16 form, without narrowing them first.
    if (const auto* text = std::get_if<std::u16string_view>(&value.value)) {
      AttributeStart(value.name);
      AppendStored(bytes_, *text, Context::kAttribute);
      bytes_ += '"';
      continue;
    }
    const HRESULT hr = XmlWithStoredText(value, [&](std::string_view text, bool plain) {
      AttributeStart(value.name);
      AppendStored(bytes_, text, plain, Context::kAttribute);
      bytes_ += '"';
      return S_OK;
    });
    if (hr != S_OK) result = hr;
  }
  return result;
}

void XmlTextWriter::Text(std::u16string_view text) {
  // Even an empty text is a child: the element gets an end tag of its own.
  BeginNode();
  AppendStored(bytes_, text, Context::kCharacterData);
}

void XmlTextWriter::EndElement(std::u16string_view name) {
  --depth_;
  if (startTagOpen_) {
    bytes_ += "/>";
    startTagOpen_ = false;
    return;
  }
  bytes_ += "</";
  AppendStored(bytes_, name, Context::kName);
  bytes_ += '>';
}

HRESULT XmlTextWriter::Save(std::u16string_view path) const {
  return platform::files::ReplaceFile(path, bytes_) ? S_OK : E_FAIL;
}

}  // namespace ts
