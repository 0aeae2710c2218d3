// The installer's scheme transform: any home-screen scheme is turned into the band's, or left
// alone when it has no "home" element; the result saves as a document that parses again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "installer/scheme_transform.h"
#include "model/xml.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text =
      platform::text::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  ts::XmlDocument doc;
  if (ts::XmlLoadText(doc, text) != S_OK) return 0;
  const std::u16string before = ts::XmlSaveText(doc);
  if (!ts::TransformScheme(doc)) {
    if (ts::XmlSaveText(doc) != before) abort();  // refused: unchanged
    return 0;
  }
  ts::XmlDocument again;
  if (ts::XmlLoadText(again, ts::XmlSaveText(doc)) != S_OK) abort();
  return 0;
}
