// What every home-screen plugin object does the same way: one reference count behind all of its
// interfaces, the site pair that holds the home screen's environment, and the creation function
// that a class factory or the COM runtime calls.
#pragma once

#include <type_traits>

#include "platform/com.h"
#include "platform/home.h"

namespace platform::home {

// Base of a plugin object implementing IHomePlugin and the further interfaces listed (such as
// IPersistStream). All of them share the one reference count of RefCounted.
template <class... MoreInterfaces>
class HomePluginBase : public RefCounted<IHomePlugin, MoreInterfaces...> {
 public:
  HRESULT QueryInterface(const IID& iid, void** out) override {
    if (!out) return E_POINTER;
    *out = InterfaceFor(iid);
    if (!*out) return E_NOINTERFACE;
    this->AddRef();
    return S_OK;
  }

  // The environment is held from the site's arrival until SetSite without a site.
  HRESULT SetSite(IUnknown* site) override {
    environment_.Reset();
    if (!site) return S_OK;
    return site->QueryInterface(IID_IHomePluginEnvironment2,
                                reinterpret_cast<void**>(environment_.Put()));
  }
  HRESULT GetSite(const IID& iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    return environment_ ? environment_->QueryInterface(iid, out) : E_FAIL;
  }

 protected:
  HomePluginBase() = default;
  virtual ~HomePluginBase() = default;

  // The object's interface for iid, or null. The plugin interfaces and, for an object that
  // persists, the stream interfaces are answered here; an object with interfaces of its own
  // answers those and asks this for the rest.
  virtual void* InterfaceFor(const IID& iid) {
    if (iid == IID_IUnknown || iid == IID_IObjectWithSite || iid == IID_IHomePlugin) {
      return static_cast<IHomePlugin*>(this);
    }
    if constexpr ((std::is_base_of_v<IPersistStream, MoreInterfaces> || ...)) {
      if (iid == IID_IPersist || iid == IID_IPersistStream) {
        return static_cast<IPersistStream*>(this);
      }
    }
    return nullptr;
  }

  // The home screen's environment, or null while the object has no site.
  IHomePluginEnvironment2* Environment() const { return environment_.Get(); }

 private:
  ComPtr<IHomePluginEnvironment2> environment_;
};

// The creation function of a plugin class, with the contract of IClassFactory::CreateInstance.
template <class Plugin>
HRESULT CreateHomePlugin(IUnknown* outer, const IID& iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  // The new object's own reference goes with this pointer; the caller keeps the one it asked for.
  const ComPtr<IHomePlugin> plugin = ComPtr<IHomePlugin>::Attach(new Plugin);
  return plugin->QueryInterface(iid, out);
}

}  // namespace platform::home
