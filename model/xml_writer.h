// A configuration file written as text in one pass, straight from the objects that hold its
// content, without building a document tree: byte for byte what XmlSave writes for a document of
// the same nodes (see xml.h), storable texts and escapes included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "model/xml.h"
#include "platform/com.h"

namespace ts {

class XmlTextWriter {
 public:
  // Where a text stands, which decides what the XML library escapes in it.
  enum class Context : uint8_t;

  // A top-level processing instruction, "<?target data?>".
  void ProcessingInstruction(std::u16string_view target, std::u16string_view data);
  // Opens an element; its start tag takes attributes until the first child or the end.
  void StartElement(std::u16string_view name);
  // Attributes of the element just started, with the result of XmlSetAttributes on a fresh
  // element: 1 when an enumerated value had no row (and writes no attribute for it), else S_OK.
  HRESULT Attributes(std::span<const XmlValue> values);
  // Character data inside the open element.
  void Text(std::u16string_view text);
  // Closes the element of that name: "/>" when it got no child.
  void EndElement(std::u16string_view name);

  // The indent text, then an element of that name, which fill (no arguments) writes.
  template <class Fill>
  void Element(std::u16string_view indent, std::u16string_view name, Fill fill) {
    Text(indent);
    StartElement(name);
    fill();
    EndElement(name);
  }

  std::string_view Bytes() const { return {buffer_.get(), size_}; }
  // Writes the file atomically: S_OK, or E_FAIL with the old file left as it was.
  HRESULT Save(std::u16string_view path) const;

 private:
  // A new node begins: the open start tag closes, and top-level nodes are separated by CR LF.
  void BeginNode();
  // " name=\"value\"" of each kind of value; false, with nothing written, for an enumerated value
  // that no row has.
  bool Attribute(std::u16string_view name, std::u16string_view text);
  bool Attribute(std::u16string_view name, int32_t number);
  bool Attribute(std::u16string_view name, bool flag);
  bool Attribute(std::u16string_view name, const XmlValue::Enum& word);
  // " name=\"", the value to follow.
  void AttributeStart(std::u16string_view name);
  // A text, as a saved document holds it where the context puts it.
  void AppendText(std::u16string_view text, Context context);
  // Where the next bytes go, with room for that many: the buffer grows by doubling.
  char* Room(size_t bytes) {
    if (capacity_ - size_ < bytes) Grow(bytes);
    return buffer_.get() + size_;
  }
  void Grow(size_t bytes);
  // Inline, so that the short literals of the markup are copied without a call.
  void Append(std::string_view bytes) {
    std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
    size_ += bytes.size();
  }

  std::unique_ptr<char[]> buffer_;
  size_t size_ = 0;
  size_t capacity_ = 0;
  int depth_ = 0;
  int topLevelNodes_ = 0;
  bool startTagOpen_ = false;
};

}  // namespace ts
