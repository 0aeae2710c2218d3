// The band object's form in the home screen's cache stream: any stream loads or fails cleanly, an
// object that loaded saves a stream that loads again, and the recently-used-programs document it
// makes from the stream's font texts, however hostile, is XML within 511 characters.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_device.h"
#include "model/xml.h"
#include "platform/streams.h"
#include "plugin/plugin_tamsel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tsfuzz::DeviceFolder();
  IHomePlugin* plugin = ts::PluginTamsel::Create();
  if (!plugin) abort();
  IPersistStream& persist = *ts::PluginTamsel::From(plugin);
  ComPtr<IStream> in =
      platform::streams::CreateMemoryStream(std::vector<uint8_t>(data, data + size));
  if (SUCCEEDED(persist.Load(in.Get()))) {
    const std::u16string document = ts::PluginTamsel::From(plugin)->MruDocument();
    ts::XmlDocument parsed;
    if (!document.empty() && (document.size() > 511 || ts::XmlLoadText(parsed, document) != S_OK)) {
      abort();
    }
    ComPtr<IStream> out = platform::streams::CreateMemoryStream();
    if (FAILED(persist.Save(out.Get(), 1))) abort();
    ComPtr<IStream> again =
        platform::streams::CreateMemoryStream(platform::streams::MemoryStreamBytes(out.Get()));
    if (FAILED(persist.Load(again.Get()))) abort();
  }
  plugin->Release();
  return 0;
}
