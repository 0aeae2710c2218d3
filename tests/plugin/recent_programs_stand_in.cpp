#include "recent_programs_stand_in.h"

#include "platform/com_runtime.h"
#include "platform/home.h"

namespace tstest {

namespace {

constexpr std::u16string_view kRecentProgramsClsid = u"{79EFB752-CB70-446d-B317-499723482B3D}";

class RecentProgramsStandIn final : public IHomePlugin {
 public:
  HRESULT QueryInterface(const IID& iid, void** out) override {
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IObjectWithSite && iid != IID_IHomePlugin) {
      return E_NOINTERFACE;
    }
    *out = static_cast<IHomePlugin*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT SetSite(IUnknown* site) override {
    site_.Reset();
    if (site) site->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(site_.Put()));
    return S_OK;
  }
  HRESULT GetSite(const IID&, void**) override { return E_FAIL; }
  HRESULT Initialize(uint32_t, SchemeNode*, SchemeNode*) override { return S_OK; }
  HRESULT GetHeight(int32_t* height) override {
    *height = 0;
    return S_OK;
  }
  HRESULT GetSelectability(int32_t* selectable) override {
    *selectable = 0;
    return S_OK;
  }
  HRESULT OnEvent(HomeEvent*) override { return S_OK; }

 private:
  ~RecentProgramsStandIn() = default;

  ULONG references_ = 1;
  ComPtr<IUnknown> site_;  // held as the real plugin holds it
};

}  // namespace

void RegisterRecentProgramsStandIn() {
  platform::com::RegisterBuiltinClass(
      *platform::com::ParseGuid(kRecentProgramsClsid), [](IUnknown*, const IID& iid, void** out) {
        ComPtr<IHomePlugin> plugin = ComPtr<IHomePlugin>::Attach(new RecentProgramsStandIn);
        return plugin->QueryInterface(iid, out);
      });
}

void RemoveRecentProgramsStandIn() {
  platform::com::RegisterBuiltinClass(*platform::com::ParseGuid(kRecentProgramsClsid), nullptr);
}

}  // namespace tstest
