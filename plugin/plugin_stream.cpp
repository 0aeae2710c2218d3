// The object's form in the home screen's cache stream: the object marker, the version string, the
// plugin handle, the notifier index, the parameters and, from the object whose notifier index is
// 0, the names of the loaded group sets.
#include <string_view>

#include "engine/tab_sets.h"
#include "model/home_data.h"
#include "plugin/class_id.h"
#include "plugin/plugin_tamsel.h"

namespace ts {

namespace {
constexpr std::u16string_view kStreamVersion = u"1.0";
}  // namespace

HRESULT PluginTamsel::GetClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = PluginClassId();
  return S_OK;
}

// The host saves every time it caches its plugins, so there is never a reason to skip it.
HRESULT PluginTamsel::IsDirty() { return S_OK; }

HRESULT PluginTamsel::GetSizeMax(uint64_t* size) {
  if (!size) return E_POINTER;
  *size = 0;
  return S_OK;
}

HRESULT PluginTamsel::SaveToHost(IStream* stream, int32_t /*clearDirty*/) {
  if (FAILED(CPersistent::Save(stream)) || FAILED(WriteString(stream, kStreamVersion)) ||
      FAILED(WriteCount(stream, static_cast<int32_t>(pluginHandle_))) ||
      FAILED(WriteCount(stream, notifierIndex_)) || FAILED(params_->Save(stream))) {
    return E_FAIL;
  }
  if (notifierIndex_ == 0 && FAILED(HomeData()->Save(stream))) return E_FAIL;
  return S_OK;
}

// Nothing read is taken over until the whole stream has been read, so a stream that fails leaves
// the object showing nothing rather than half of what the stream described.
HRESULT PluginTamsel::LoadFromHost(IStream* stream) {
  BecomeInert();
  std::u16string version;
  if (FAILED(CPersistent::Load(stream)) || FAILED(ReadString(stream, version)) ||
      version != kStreamVersion) {
    return E_FAIL;
  }
  int32_t handle = 0;
  int32_t index = 0;
  auto params = std::make_unique<CPluginParam>();
  if (FAILED(ReadCount(stream, handle)) || FAILED(ReadCount(stream, index)) ||
      FAILED(params->Load(stream))) {
    return E_FAIL;
  }
  if (index == 0 && FAILED(LoadHomeData(stream))) return E_FAIL;

  pluginHandle_ = static_cast<uint32_t>(handle);
  notifierIndex_ = index;
  params_ = std::move(params);
  tabSet_ = HomeData()->FindTabSet(params_->name);
  if (NeedsMruHost() && FAILED(CreateMruHost())) {
    BecomeInert();
    return E_FAIL;
  }
  ResolveColours();
  return S_OK;
}

void PluginTamsel::BecomeInert() {
  ReleaseMruHost();
  tabSet_ = nullptr;
}

}  // namespace ts
