// The library's entry points: the four exports of an in-process server and the module entry point.
// Everything else in the library is hidden.
#include <cstdint>
#include <type_traits>

#include "model/module_handle.h"
#include "platform/com.h"
#include "platform/com_boundary.h"
#include "platform/home.h"
#include "platform/modules.h"
#include "plugin/class_id.h"
#include "plugin/module_objects.h"
#include "plugin/plugin_factory.h"
#include "plugin/server_registration.h"
#include "settings/option_command.h"

#define TS_EXPORT extern "C" __attribute__((visibility("default")))

TS_EXPORT HRESULT DllCanUnloadNow() { return ts::ModuleObjectCount() == 0 ? S_OK : S_FALSE; }

TS_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** out) {
  if (out) *out = nullptr;
  if (!(clsid == ts::PluginClassId())) return CLASS_E_CLASSNOTAVAILABLE;
  ts::PluginFactory* factory = ts::PluginFactory::Create();
  if (!factory) return E_OUTOFMEMORY;
  const HRESULT hr = SUCCEEDED(factory->QueryInterface(iid, out)) ? S_OK : E_NOINTERFACE;
  // When the caller got no reference, this destroys the factory.
  factory->Release();
  return hr;
}

// Registration writes strings and registry values: the one export that allocates as it goes.
TS_EXPORT HRESULT DllRegisterServer() {
  return platform::com::Boundary([] { return ts::RegisterServer(); });
}

TS_EXPORT HRESULT DllUnregisterServer() {
  return platform::com::Boundary([] { return ts::UnregisterServer(); });
}

// The handle the first call brings stays the library's handle for its whole life. Loading the
// library also puts the settings behind the "option" command; when that cannot be done (memory is
// short), the load fails rather than let the exception leave the module.
TS_EXPORT bool TsModuleEntry(platform::modules::Module* self, uint32_t reason) {
  if (!ts::PluginModule()) ts::SetPluginModule(self);
  try {
    if (reason == platform::modules::kProcessAttach) ts::InstallOptionCommand();
  } catch (...) {
    return false;
  }
  return true;
}

// The loaders call these through the platform's function types.
static_assert(std::is_same_v<decltype(&DllGetClassObject), DllGetClassObjectFn>);
static_assert(std::is_same_v<decltype(&DllCanUnloadNow), DllCanUnloadNowFn>);
static_assert(std::is_same_v<decltype(&DllRegisterServer), DllRegisterServerFn>);
static_assert(std::is_same_v<decltype(&TsModuleEntry), platform::modules::EntryPoint>);
