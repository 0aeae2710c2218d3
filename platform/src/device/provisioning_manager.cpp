// The configuration manager: reads a whole provisioning document into a list of registry writes
// first, and writes only when every element of it was understood.
#include <algorithm>
#include <charconv>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/provisioning.h"
#include "platform/host/registry.h"
#include "platform/provisioning.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace platform::provisioning {

namespace {

using text::FromUtf8;
using text::ToUtf8;

constexpr std::string_view kDocumentName = "wap-provisioningdoc";
constexpr std::string_view kCharacteristicName = "characteristic";
constexpr std::string_view kParmName = "parm";
constexpr std::string_view kHomeProvider = "Home";
// Both providers are read the same way, as registry keys and values; Home differs only in that its
// writes also call the listener.
constexpr std::string_view kProviders[] = {"Registry", kHomeProvider};

// One registry value waiting to be set. It holds its own copies, so the list does not depend on
// the XML nodes it was read from.
struct ValueWrite {
  registry::Root root;
  std::u16string key;
  std::u16string name;
  registry::Value value;
};

struct KeyPath {
  registry::Root root;
  std::u16string path;
};

// The static inside the function is built on first use, so a listener can be set even while other
// statics are still being initialised.
std::function<void()>& HomeSettingsListener() {
  static std::function<void()> listener;
  return listener;
}

// The match is exact, letter case included: "registry" is not a provider.
bool IsProvider(std::string_view type) {
  for (std::string_view provider : kProviders) {
    if (type == provider) return true;
  }
  return false;
}

// "HKCU\ControlPanel\Home": the root by any of its spellings, then the key below it.
std::optional<KeyPath> ParseKeyPath(std::u16string_view type) {
  // Without a backslash cut is npos, so the whole text is taken as the root and the path below it
  // stays empty.
  const size_t cut = type.find(u'\\');
  const auto root = registry::ParseRoot(type.substr(0, cut));
  if (!root) return std::nullopt;
  const std::u16string_view below =
      cut == std::u16string_view::npos ? std::u16string_view() : type.substr(cut + 1);
  return KeyPath{*root, std::u16string(below)};
}

// Writes UTF-16 code units low byte first, whatever the host's byte order, and counts the closing
// zero unit as part of the data: "A" becomes 41 00 00 00.
std::vector<uint8_t> StringBytes(std::u16string_view text) {
  std::vector<uint8_t> bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

// Takes decimal digits only, up to 4294967295. "0x10" stops at the x, and "-1" and an empty text
// fail at once, so these give nullopt. The bytes go low first: 258 becomes 02 01 00 00.
std::optional<std::vector<uint8_t>> DwordBytes(std::string_view text) {
  uint32_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return std::vector<uint8_t>{static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8),
                              static_cast<uint8_t>(number >> 16),
                              static_cast<uint8_t>(number >> 24)};
}

std::optional<registry::Value> ParmValue(pugi::xml_node parm) {
  const pugi::xml_attribute value = parm.attribute("value");
  // A parm without a datatype counts as a string.
  const std::string_view datatype = parm.attribute("datatype").as_string("string");
  // Only a missing attribute is refused here. An empty value="" goes on: as a string it is stored
  // as just the terminator, as an integer it fails in DwordBytes.
  if (!value) return std::nullopt;
  if (datatype == "string") {
    return registry::Value{registry::Type::Sz, StringBytes(FromUtf8(value.value()))};
  }
  if (datatype == "integer") {
    if (auto bytes = DwordBytes(value.value())) {
      return registry::Value{registry::Type::Dword, std::move(*bytes)};
    }
  }
  return std::nullopt;
}

bool IsAcceptedTranslation(pugi::xml_node parm) {
  const pugi::xml_attribute translation = parm.attribute("translation");
  return !translation || std::string_view(translation.value()) == "install";
}

// Collects the writes of a document; on the first element it cannot apply it stops and keeps
// that element, so that the reply can point at it.
class Reader {
 public:
  bool ReadDocument(pugi::xml_node root) {
    if (root.name() != kDocumentName) return Refuse(root);
    for (pugi::xml_node child : root.children()) {
      // Text between elements is a node too, so it is skipped here rather than refused.
      if (child.type() != pugi::node_element) continue;
      const std::string_view type = child.attribute("type").value();
      if (child.name() != kCharacteristicName || !IsProvider(type)) return Refuse(child);
      const size_t before = writes_.size();
      // The deeper call has already recorded the node at fault. Calling Refuse again would replace
      // it with this outer one, and the reply would mark the wrong element.
      if (!ReadProvider(child)) return false;
      // Comparing the count before and after means a Home element that holds no parm does not call
      // the listener.
      if (type == kHomeProvider && writes_.size() > before) writesHome_ = true;
    }
    return true;
  }

  const std::vector<ValueWrite>& writes() const { return writes_; }
  bool writesHome() const { return writesHome_; }
  pugi::xml_node refused() const { return refused_; }

 private:
  // The first level below a provider must name a root, so a parm placed directly here is refused:
  // it would have no key to belong to.
  bool ReadProvider(pugi::xml_node provider) {
    for (pugi::xml_node child : provider.children()) {
      if (child.type() != pugi::node_element) continue;
      if (child.name() != kCharacteristicName) return Refuse(child);
      const auto key = ParseKeyPath(FromUtf8(child.attribute("type").value()));
      if (!key) return Refuse(child);
      if (!ReadKey(child, *key)) return false;
    }
    return true;
  }

  // Walks down recursively, adding one path step per nested characteristic: "Home" inside
  // "HKCU\ControlPanel" gives the path "ControlPanel\Home". The extended path is a new KeyPath, so
  // later siblings still see the parent's. A characteristic without parms adds no write.
  bool ReadKey(pugi::xml_node characteristic, const KeyPath& key) {
    for (pugi::xml_node child : characteristic.children()) {
      if (child.type() != pugi::node_element) continue;
      if (child.name() == kParmName) {
        if (!ReadParm(child, key)) return false;
      } else if (child.name() == kCharacteristicName) {
        const std::u16string subkey = FromUtf8(child.attribute("type").value());
        if (subkey.empty()) return Refuse(child);
        if (!ReadKey(child, {key.root, key.path + u'\\' + subkey})) return false;
      } else {
        return Refuse(child);
      }
    }
    return true;
  }

  bool ReadParm(pugi::xml_node parm, const KeyPath& key) {
    const pugi::xml_attribute name = parm.attribute("name");
    auto value = ParmValue(parm);
    if (!name || !value || !IsAcceptedTranslation(parm)) return Refuse(parm);
    // Reached only after the whole parm has been accepted. Writes keep document order, so when two
    // parms set the same value the later one is applied last.
    writes_.push_back({key.root, key.path, FromUtf8(name.value()), std::move(*value)});
    return true;
  }

  // Returns false so that a caller can record the node and stop in one statement. The node is a
  // handle into the parsed document, which must outlive its use.
  bool Refuse(pugi::xml_node node) {
    refused_ = node;
    return false;
  }

  std::vector<ValueWrite> writes_;
  bool writesHome_ = false;
  pugi::xml_node refused_;
};

bool Write(const ValueWrite& write) {
  auto key = registry::Key::Create(write.root, write.key);
  return key && key->Set(write.name, write.value) == registry::Status::Ok;
}

class StringWriter : public pugi::xml_writer {
 public:
  // pugixml may deliver the output in several pieces, so they are appended.
  void write(const void* data, size_t size) override {
    bytes.append(static_cast<const char*>(data), size);
  }
  std::string bytes;
};

std::u16string DocumentText(const pugi::xml_document& doc) {
  StringWriter writer;
  // Raw format adds no indentation or line breaks, and the XML declaration is left out of the
  // reply.
  doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return FromUtf8(writer.bytes);
}

// The reply names the element that could not be applied by its own name with "-error" added.
std::u16string RefusalReply(pugi::xml_document& doc, pugi::xml_node refused) {
  // Renames the node inside the parsed document, so the reply is the whole document with one
  // element changed, such as parm to parm-error.
  if (refused) refused.set_name((std::string(refused.name()) + "-error").c_str());
  return DocumentText(doc);
}

}  // namespace

HRESULT ProcessConfiguration(std::u16string_view document, uint32_t flags, std::u16string& reply) {
  // Set first, so that the early returns for a missing flag or unreadable XML still leave a
  // well-formed reply.
  reply = u"<wap-provisioningdoc/>";
  if (!(flags & kProcessDocument)) return E_INVALIDARG;
  const std::string bytes = ToUtf8(document);
  pugi::xml_document doc;
  if (!doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8)) {
    return E_INVALIDARG;
  }
  Reader reader;
  if (!reader.ReadDocument(doc.document_element())) {
    reply = RefusalReply(doc, reader.refused());
    return E_FAIL;
  }
  // all_of stops at the first write that fails; those before it stay in the registry. The reply
  // then carries no "-error" mark, unlike a refusal, and only the result code tells.
  const bool written = std::all_of(reader.writes().begin(), reader.writes().end(), Write);
  // Runs after the writes, so the listener finds the new values, and also when one of them failed,
  // since others may have changed. An empty std::function must not be called, hence the test.
  if (reader.writesHome() && HomeSettingsListener()) HomeSettingsListener()();
  reply = DocumentText(doc);
  return written ? S_OK : E_FAIL;
}

// Replaces the previous listener; an empty function turns the notice off.
void SetHomeSettingsListener(std::function<void()> listener) {
  HomeSettingsListener() = std::move(listener);
}

}  // namespace platform::provisioning
