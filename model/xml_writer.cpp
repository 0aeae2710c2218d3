#include "model/xml_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <memory>
#include <variant>

#include "model/xml_access.h"
#include "model/xml_chars.h"
#include "platform/files.h"

namespace ts {

enum class XmlTextWriter::Context : uint8_t { kName, kAttribute, kCharacterData, kInstruction };

namespace {

using Context = XmlTextWriter::Context;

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

// As above, from the model's UTF-16 text.
void AppendStored(std::string& out, std::u16string_view text, Context context) {
  const XmlNarrow narrow(text);
  AppendStored(out, narrow.view(), narrow.plain(), context);
}

// Whether a unit stands for itself where it stands: ASCII that is storable as it is and that the
// library does not escape there. Written without branches, so that whole vectors of units are
// tested at once.
template <Context context>
bool StandsForItself(unsigned unit) {
  const bool printable = unit - 0x20 < 0x60;
  const bool lineBreakOrTab = (unit == '\t') | (unit == '\n') | (unit == '\r');
  if constexpr (context == Context::kAttribute) {
    return printable & (unit != '&') & (unit != '<') & (unit != '"');
  } else if constexpr (context == Context::kCharacterData) {
    return (printable | lineBreakOrTab) & (unit != '&') & (unit != '<') & (unit != '>');
  } else {
    return printable | lineBreakOrTab;
  }
}

// Narrows the text unit for byte to at, which has room for it, and tells whether every unit stands
// for itself (nearly every text of a configuration); when one does not, what was written there is
// not counted and the caller writes the text another way. One pass, simple enough to run on whole
// vectors of units.
template <Context context>
bool NarrowIfPlain(char* __restrict at, const char16_t* __restrict units, size_t count) {
  unsigned other = 0;
  for (size_t i = 0; i < count; ++i) {
    other |= !StandsForItself<context>(units[i]);
    at[i] = static_cast<char>(units[i]);
  }
  return other == 0;
}

}  // namespace

void XmlTextWriter::Grow(size_t bytes) {
  // A page to begin with holds a small set's whole file, so that it is made in one allocation.
  constexpr size_t kFirstCapacity = 4096;
  const size_t capacity = std::max({capacity_ * 2, size_ + bytes + 256, kFirstCapacity});
  std::unique_ptr<char[]> grown(new char[capacity]);
  std::copy_n(buffer_.get(), size_, grown.get());
  buffer_ = std::move(grown);
  capacity_ = capacity;
}

void XmlTextWriter::AppendText(std::u16string_view text, Context context) {
  char* at = Room(text.size());
  const char16_t* units = text.data();
  const size_t count = text.size();
  const bool plain = context == Context::kAttribute
                         ? NarrowIfPlain<Context::kAttribute>(at, units, count)
                     : context == Context::kCharacterData
                         ? NarrowIfPlain<Context::kCharacterData>(at, units, count)
                     : context == Context::kName ? NarrowIfPlain<Context::kName>(at, units, count)
                                                 : false;
  if (plain) {
    size_ += text.size();
    return;
  }
  std::string stored;
  AppendStored(stored, text, context);
  Append(stored);
}

void XmlTextWriter::BeginNode() {
  if (startTagOpen_) {
    Append(">");
    startTagOpen_ = false;
  }
  if (depth_ == 0 && topLevelNodes_++ > 0) Append("\r\n");
}

void XmlTextWriter::ProcessingInstruction(std::u16string_view target, std::u16string_view data) {
  BeginNode();
  Append("<?");
  AppendText(target, Context::kName);
  if (!data.empty()) {
    std::string stored = " ";
    AppendStored(stored, data, Context::kInstruction);
    Append(stored);
  }
  Append("?>");
}

void XmlTextWriter::StartElement(std::u16string_view name) {
  BeginNode();
  Append("<");
  AppendText(name, Context::kName);
  startTagOpen_ = true;
  ++depth_;
}

void XmlTextWriter::AttributeStart(std::u16string_view name) {
  // Names are the model's own ASCII words: the common case writes the whole opening at once.
  char* at = Room(name.size() + 3);
  at[0] = ' ';
  if (!NarrowIfPlain<Context::kName>(at + 1, name.data(), name.size())) {
    ++size_;
    AppendText(name, Context::kName);
    Append("=\"");
    return;
  }
  at[name.size() + 1] = '=';
  at[name.size() + 2] = '"';
  size_ += name.size() + 3;
}

bool XmlTextWriter::Attribute(std::u16string_view name, std::u16string_view text) {
  AttributeStart(name);
  AppendText(text, Context::kAttribute);
  Append("\"");
  return true;
}

bool XmlTextWriter::Attribute(std::u16string_view name, int32_t number) {
  AttributeStart(name);
  constexpr size_t kDigits = 11;  // "-2147483648"
  char* at = Room(kDigits + 1);
  char* end = std::to_chars(at, at + kDigits, number).ptr;
  *end = '"';
  size_ += end + 1 - at;
  return true;
}

bool XmlTextWriter::Attribute(std::u16string_view name, bool flag) {
  AttributeStart(name);
  Append(flag ? "true\"" : "false\"");
  return true;
}

bool XmlTextWriter::Attribute(std::u16string_view name, const XmlValue::Enum& word) {
  for (const XmlEnumEntry& entry : word.table) {
    if (entry.value == word.value) return Attribute(name, entry.name);
  }
  return false;
}

HRESULT XmlTextWriter::Attributes(std::span<const XmlValue> values) {
  HRESULT result = S_OK;
  for (const XmlValue& value : values) {
    if (value.name.empty()) continue;  // writes nothing, whatever the value
    const bool written = std::visit(
        [&](const auto& content) { return Attribute(value.name, content); }, value.value);
    if (!written) result = S_FALSE;
  }
  return result;
}

void XmlTextWriter::Text(std::u16string_view text) {
  // Even an empty text is a child: the element gets an end tag of its own.
  BeginNode();
  AppendText(text, Context::kCharacterData);
}

void XmlTextWriter::EndElement(std::u16string_view name) {
  --depth_;
  if (startTagOpen_) {
    Append("/>");
    startTagOpen_ = false;
    return;
  }
  Append("</");
  AppendText(name, Context::kName);
  Append(">");
}

HRESULT XmlTextWriter::Save(std::u16string_view path) const {
  return platform::files::ReplaceFile(path, Bytes()) ? S_OK : E_FAIL;
}

}  // namespace ts
