/*
 * Relays a plugin's requests to the host behind one pointer. Once Detach has cleared it, a request
 * ends in E_UNEXPECTED instead of reaching an object that may be gone.
 */
#include "emulator/home/plugin_site.h"

#include "platform/com_runtime.h"

namespace tsemu {

ComPtr<PluginSite> PluginSite::Create(PluginHost& host) {
  return ComPtr<PluginSite>::Attach(new PluginSite(host));
}

HRESULT PluginSite::QueryInterface(const IID& iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IHomePluginEnvironment ||
      iid == IID_IHomePluginEnvironment2) {
    *out = static_cast<IHomePluginEnvironment2*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

HRESULT PluginSite::InvalidatePlugin(uint32_t plugin, int32_t heightChanged) {
  return host_ ? host_->InvalidatePlugin(plugin, heightChanged != 0) : E_UNEXPECTED;
}

HRESULT PluginSite::SelectPlugin(uint32_t plugin) {
  return host_ ? host_->SelectPlugin(plugin) : E_UNEXPECTED;
}

HRESULT PluginSite::GetColour(uint32_t plugin, BSTR text, COLORREF* colour) {
  if (!colour) return E_POINTER;
  if (!host_) return E_UNEXPECTED;
  // The length comes from the BSTR's own prefix, so no terminator is searched for, and a null text
  // arrives at the host as an empty view.
  return host_->GetColour(
      plugin, std::u16string_view(text ? text : u"", platform::com::SysStringLen(text)), *colour);
}

}  // namespace tsemu
