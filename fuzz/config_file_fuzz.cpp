// The configuration file of a group set: whatever the file holds loads without fault, and the set
// it gives, saved and loaded again, is the same set. The text written straight from the set is
// the text of its document tree, to the byte.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_device.h"
#include "model/placeholders.h"
#include "model/tab_set.h"
#include "model/xml.h"
#include "model/xml_writer.h"
#include "platform/text.h"

namespace {

constexpr std::u16string_view kFile = u"\\Application Data\\Home\\fuzz.xml";

std::u16string Saved(const ts::CTabSet& set) {
  ts::XmlDocument doc;
  if (!set.WriteDocument(doc, {})) abort();
  std::u16string text = ts::XmlSaveText(doc);
  ts::XmlTextWriter direct;
  set.WriteDocumentText(direct, {});
  if (direct.Bytes() != platform::text::ToUtf8(text)) abort();
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tsfuzz::PutFile(kFile, std::string_view(reinterpret_cast<const char*>(data), size));
  ts::CTabSet first;
  if (!first.LoadFile(kFile, {})) return 0;
  const std::u16string text = Saved(first);

  ts::XmlDocument doc;
  if (ts::XmlLoadText(doc, text) != S_OK) abort();  // a saved set always parses
  ts::CTabSet second;
  if (!second.ReadDocument(doc, {})) abort();
  if (Saved(second) != text) abort();
  return 0;
}
