// The site the home screen gives each of its plugins: the environment interface through which a
// plugin asks for repaints, the selection and its colours. One site serves every plugin; the
// plugin handle says which one is asking.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/com.h"
#include "platform/home.h"

namespace tsemu {

// What the site asks of the home screen.
class PluginHost {
 public:
  virtual HRESULT InvalidatePlugin(uint32_t plugin, bool heightChanged) = 0;
  virtual HRESULT SelectPlugin(uint32_t plugin) = 0;
  virtual HRESULT GetColour(uint32_t plugin, std::u16string_view text, COLORREF& colour) = 0;

 protected:
  ~PluginHost() = default;
};

class PluginSite final : public RefCounted<IHomePluginEnvironment2> {
 public:
  static ComPtr<PluginSite> Create(PluginHost& host);

  // A plugin may hold the site longer than the home screen lives; from then on every call fails.
  void Detach() { host_ = nullptr; }

  HRESULT QueryInterface(const IID& iid, void** out) override;
  HRESULT InvalidatePlugin(uint32_t plugin, int32_t heightChanged) override;
  HRESULT SelectPlugin(uint32_t plugin) override;
  HRESULT GetColour(uint32_t plugin, BSTR text, COLORREF* colour) override;

 private:
  explicit PluginSite(PluginHost& host) : host_(&host) {}
  ~PluginSite() override = default;

  PluginHost* host_;
};

}  // namespace tsemu
