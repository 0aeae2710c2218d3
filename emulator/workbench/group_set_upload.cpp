/*
 * Checks a group set file and puts it in place of the one in the band's folder. GroupSetFileFault
 * tests the name and then the text, and returns the first fault as a sentence for a person. The
 * text passes from cheap tests to a trial load by the band's own reader. ReplaceGroupSetFile
 * writes nothing before all of that has passed.
 */
#include "emulator/workbench/group_set_upload.h"

#include <algorithm>
#include <cstring>
#include <pugixml.hpp>

#include "emulator/device/band_setup.h"
#include "model/placeholders.h"
#include "model/tab_set.h"
#include "model/xml.h"
#include "platform/files.h"
#include "platform/text.h"

namespace tsemu {

namespace {

constexpr std::string_view kExtension = ".xml";
// A kept file's name ends in ".xml.bak", so the "*.xml" search of ReadBandFiles passes it over.
constexpr std::u16string_view kKeptSuffix = u".bak";

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Where the first byte that is no part of a UTF-8 character stands; npos when there is none.
size_t FirstInvalidUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // 0x80 to 0xBF only continue a character, 0xC0 and 0xC1 could only start overlong forms, and
    // 0xF5 and above lie beyond Unicode; all of them get length 0.
    const size_t length = lead < 0x80                   ? 1
                          : lead >= 0xC2 && lead < 0xE0 ? 2
                          : lead >= 0xE0 && lead < 0xF0 ? 3
                          : lead >= 0xF0 && lead < 0xF5 ? 4
                                                        : 0;
    // A character cut off by the end of the text is reported at its first byte.
    if (length == 0 || at + length > text.size()) return at;
    for (size_t i = 1; i < length; ++i) {
      if (!IsContinuation(static_cast<unsigned char>(text[at + i]))) return at;
    }
    // The first byte alone cannot rule these out, but the second can: ED A0 80 would be the
    // surrogate U+D800, and F4 90 80 80 would be U+110000.
    const auto second = length > 1 ? static_cast<unsigned char>(text[at + 1]) : 0;
    // Overlong forms, surrogates and code points beyond U+10FFFF.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
      return at;
    }
    at += length;
  }
  return std::string_view::npos;
}

// "line 3, column 14" of a byte offset, counting characters, as an editor shows it.
std::string PositionOf(std::string_view text, size_t offset) {
  // Clamped because substr and the iterators below need an offset within the text.
  offset = std::min(offset, text.size());
  const std::string_view before = text.substr(0, offset);
  const size_t lineStart =
      before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
  const size_t line = 1 + std::count(before.begin(), before.end(), '\n');
  const size_t column = 1 + std::count_if(before.begin() + lineStart, before.end(), [](char c) {
                          return !IsContinuation(static_cast<unsigned char>(c));
                        });
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Compares without regard to case, so "TabSet" is taken for "tabset" as well.
bool NameIs(const pugi::xml_node& node, const char* name) {
  return node.type() == pugi::node_element && strcasecmp(node.name(), name) == 0;
}

std::optional<std::string> NameFault(std::string_view fileName) {
  if (fileName.size() > kMaxGroupSetFileName) {
    return "the file name is longer than " + std::to_string(kMaxGroupSetFileName) + " bytes";
  }
  if (FirstInvalidUtf8(fileName) != std::string_view::npos) return "the file name is not UTF-8";
  // The minimum keeps the subtraction from wrapping around for a name shorter than the extension:
  // for "a.b" it starts at 0.
  const std::string_view extension =
      fileName.substr(fileName.size() - std::min(fileName.size(), kExtension.size()));
  // Strictly longer, so ".xml" with nothing before it is refused. The test also ensures that
  // `extension` has the four characters the comparison reads.
  const bool xml = fileName.size() > kExtension.size() &&
                   std::equal(extension.begin(), extension.end(), kExtension.begin(),
                              [](char a, char b) { return platform::text::LowerAscii(a) == b; });
  if (!xml) return "a group set file's name ends in .xml";
  const std::u16string set =
      platform::text::FromUtf8(fileName.substr(0, fileName.size() - kExtension.size()));
  if (!ts::IsSafeTabSetName(set)) {
    return "no safe file name: a group set file's name holds no \\ / : * ? \" < > |, no \"..\" "
           "and no control characters";
  }
  return std::nullopt;
}

std::optional<std::string> TextFault(std::string_view bytes) {
  if (bytes.size() > kMaxGroupSetFileBytes) {
    std::string fault = "the file has " + std::to_string(bytes.size());
    return fault.append(" bytes; a group set file may have at most ")
        .append(std::to_string(kMaxGroupSetFileBytes));
  }
  // Done before parsing, because the columns in the later messages are right only for valid UTF-8.
  if (const size_t bad = FirstInvalidUtf8(bytes); bad != std::string_view::npos) {
    return "the file is not UTF-8 text, as the band writes it: the byte at " +
           PositionOf(bytes, bad) + " is no part of a UTF-8 character";
  }
  pugi::xml_document doc;
  // The encoding is fixed, not detected, so the parser's offset is a byte offset into `bytes`, as
  // PositionOf expects.
  const pugi::xml_parse_result parsed =
      doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_full, pugi::encoding_utf8);
  if (!parsed) {
    return std::string("the file is not well-formed XML: ") + parsed.description() + " at " +
           PositionOf(bytes, static_cast<size_t>(parsed.offset));
  }
  pugi::xml_node root;
  size_t tabs = 0;
  for (const pugi::xml_node& node : doc.children()) {
    if (NameIs(node, "tabset")) {
      root = node;
      break;
    }
  }
  if (!root) {
    // offset_debug points at the element's name, so one less is its "<".
    const pugi::xml_node element = doc.document_element();
    return element ? "the band reads only a \"tabset\" element and this file's is \"" +
                         std::string(element.name()) + "\" at " +
                         PositionOf(bytes, static_cast<size_t>(element.offset_debug() - 1)) +
                         ": the band would show no groups"
                   : "the file holds no element: the band would show no groups";
  }
  // Only direct children count; the loader's number of groups is held against this below.
  for (const pugi::xml_node& node : root.children()) tabs += NameIs(node, "tab") ? 1 : 0;
  // The band's own reader, as it loads the set at its start.
  std::unique_ptr<ts::XmlDocument> document = ts::XmlCreateDocument();
  ts::CTabSet set;
  // Each step needs the one before it. The last test catches a set that loads but loses groups:
  // with 5 "tab" elements and 4 groups read, the file is refused.
  if (!document || ts::XmlLoadText(*document, platform::text::FromUtf8(bytes)) != S_OK ||
      !set.ReadDocument(*document, ts::PlaceholderTable{}) ||
      static_cast<size_t>(set.groups.Count()) != tabs) {
    return "the band's loader read only " + std::to_string(set.groups.Count()) + " of the " +
           std::to_string(tabs) + " groups of the \"tabset\" element at " +
           PositionOf(bytes, static_cast<size_t>(root.offset_debug() - 1));
  }
  return std::nullopt;
}

// Call it right after the failed write, before another file call can change the last error.
std::string WriteFault(const std::u16string& path) {
  const std::string name = platform::text::ToUtf8(path);
  switch (platform::files::LastError()) {
    case platform::files::kErrorDiskFull:
      return "the device's store is full: " + name + " was not written";
    case platform::files::kErrorAccessDenied:
      return name + " is read-only on the device";
    default:
      return "cannot write " + name;
  }
}

}  // namespace

std::optional<std::string> GroupSetFileFault(std::string_view fileName, std::string_view bytes) {
  if (auto fault = NameFault(fileName)) return fault;
  return TextFault(bytes);
}

std::optional<ReplacedGroupSet> ReplaceGroupSetFile(std::string_view fileName,
                                                    std::string_view bytes, std::string& error) {
  if (auto fault = GroupSetFileFault(fileName, bytes)) {
    error = std::move(*fault);
    return std::nullopt;
  }
  ReplacedGroupSet replaced;
  replaced.path = std::u16string(kBandFolder) + u'\\' + platform::text::FromUtf8(fileName);
  if (platform::files::GetAttributes(replaced.path) != platform::files::kInvalidAttributes) {
    std::string old;
    const std::u16string kept = replaced.path + std::u16string(kKeptSuffix);
    // The old file is copied through memory, not renamed, so its own name is not left without a
    // file in between. A kept file from an earlier replacement is overwritten: there is one step
    // back, not a history.
    if (!platform::files::ReadFile(replaced.path, old)) {
      error = "cannot read " + platform::text::ToUtf8(replaced.path);
      return std::nullopt;
    }
    if (!platform::files::ReplaceFile(kept, old)) {
      error = WriteFault(kept);
      return std::nullopt;
    }
    replaced.previous = kept;
  }
  // Up to here the set's own file is untouched, so a failure above changes at most the kept copy.
  if (!platform::files::ReplaceFile(replaced.path, bytes)) {
    error = WriteFault(replaced.path);
    return std::nullopt;
  }
  return replaced;
}

}  // namespace tsemu
