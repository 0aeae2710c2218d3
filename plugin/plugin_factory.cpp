/*
 * Serves COM creation requests: CreateInstance builds a plugin object and asks it for the wanted
 * interface, while LockServer moves the count kept in module_objects.cpp.
 */
#include "plugin/plugin_factory.h"

#include <new>

#include "platform/com_boundary.h"
#include "plugin/module_objects.h"
#include "plugin/plugin_tamsel.h"

namespace ts {

PluginFactory* PluginFactory::Create() { return new (std::nothrow) PluginFactory; }

HRESULT PluginFactory::QueryInterface(const IID& iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IClassFactory) {
    *out = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

HRESULT PluginFactory::CreateInstance(IUnknown* outer, const IID& iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // The result is already null here, so a refused aggregation or a failed creation leaves no stale
  // pointer with the caller.
  if (outer) return CLASS_E_NOAGGREGATION;
  IHomePlugin* plugin = nullptr;
  const HRESULT created = platform::com::Boundary([&] {
    plugin = PluginTamsel::Create();
    return S_OK;
  });
  if (FAILED(created)) return created;
  // A creation that succeeds with a null plugin is reported as lack of memory.
  if (!plugin) return E_OUTOFMEMORY;
  // Whatever failure the query gives, the caller sees E_NOINTERFACE.
  const HRESULT hr = SUCCEEDED(plugin->QueryInterface(iid, out)) ? S_OK : E_NOINTERFACE;
  // The caller now holds the only reference; when it got none, this destroys the object.
  plugin->Release();
  return hr;
}

HRESULT PluginFactory::LockServer(int32_t lock) {
  if (lock) {
    AddModuleObject();
  } else {
    RemoveModuleObject();
  }
  return S_OK;
}

}  // namespace ts
