// The band object's form in the home screen's cache stream: any stream loads or fails cleanly,
// and an object that loaded saves a stream that loads again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_device.h"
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
    ComPtr<IStream> out = platform::streams::CreateMemoryStream();
    if (FAILED(persist.Save(out.Get(), 1))) abort();
    ComPtr<IStream> again =
        platform::streams::CreateMemoryStream(platform::streams::MemoryStreamBytes(out.Get()));
    if (FAILED(persist.Load(again.Get()))) abort();
  }
  plugin->Release();
  return 0;
}
