#include "model/xml_writer.h"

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

bool NeedsEscape(unsigned char byte, Context context) {
  switch (context) {
    case Context::kName:
    case Context::kInstruction:
      return false;
    case Context::kAttribute:
      return byte < 0x20 || byte == '&' || byte == '<' || byte == '"';
    case Context::kCharacterData:
      return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == '&' ||
             byte == '<' || byte == '>';
  }
  return false;
}

void AppendEscaped(std::string& out, std::string_view text, Context context) {
  if (context == Context::kInstruction) return AppendInstructionData(out, text);
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!NeedsEscape(byte, context)) continue;
    out.append(text.substr(run, i - run));
    run = i + 1;
    switch (byte) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:  // a control character, by its two decimal digits
        out += "&#";
        out += static_cast<char>('0' + byte / 10);
        out += static_cast<char>('0' + byte % 10);
        out += ';';
    }
  }
  out.append(text.substr(run));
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

void AppendStored(std::string& out, std::u16string_view text, Context context) {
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

HRESULT XmlTextWriter::Attributes(std::span<const XmlValue> values) {
  HRESULT result = S_OK;
  for (const XmlValue& value : values) {
    if (value.name.empty()) continue;  // writes nothing, whatever the value
    const HRESULT hr = XmlWithStoredText(value, [&](std::string_view text, bool plain) {
      bytes_ += ' ';
      AppendStored(bytes_, value.name, Context::kName);
      bytes_ += "=\"";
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
