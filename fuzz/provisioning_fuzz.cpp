// Provisioning documents: any text is applied, refused whole or answered as not XML, never a fault;
// the reply is always a document that parses.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_device.h"
#include "model/xml.h"
#include "platform/provisioning.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tsfuzz::DeviceFolder();
  const std::u16string document =
      platform::text::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  std::u16string reply;
  platform::provisioning::ProcessConfiguration(document, platform::provisioning::kProcessDocument,
                                               reply);
  ts::XmlDocument parsed;
  if (ts::XmlLoadText(parsed, reply) != S_OK) abort();
  return 0;
}
