// The class factory of the plugin class: creates one plugin object per request. Factories live
// from DllGetClassObject to their last Release and do not keep the library loaded.
#pragma once

#include <cstdint>

#include "platform/com.h"
#include "platform/home.h"

namespace ts {

class PluginFactory final : public RefCounted<IClassFactory> {
 public:
  // A factory holding one reference, or null when memory is short.
  static PluginFactory* Create();

  HRESULT QueryInterface(const IID& iid, void** out) override;
  HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) override;
  HRESULT LockServer(int32_t lock) override;

 private:
  PluginFactory() = default;
};

}  // namespace ts
