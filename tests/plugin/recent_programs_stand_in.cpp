/*
 * Supplies a plugin that accepts its host's calls and takes no room, and registers it under the
 * class ID of the platform's own plugin. Code that creates that class then gets this object until
 * the class is removed again.
 */
#include "recent_programs_stand_in.h"

#include "platform/home.h"
#include "platform/home_plugin_base.h"
#include "platform/host/com_runtime.h"

namespace tstest {

namespace {

// It holds its site as the real plugin does.
class RecentProgramsStandIn final : public platform::home::HomePluginBase<> {
 public:
  HRESULT Initialize(uint32_t, ISchemeElement*, ISchemeElement*) override { return S_OK; }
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
  // Private, so outside code can neither delete the object nor put one on the stack; its life is
  // governed by reference counting.
  ~RecentProgramsStandIn() override = default;
};

}  // namespace

void RegisterRecentProgramsStandIn() {
  platform::com::RegisterBuiltinClass(*platform::com::ParseGuid(kRecentProgramsPluginClsid),
                                      &platform::home::CreateHomePlugin<RecentProgramsStandIn>);
}

void RemoveRecentProgramsStandIn() {
  // A null creator takes the entry away. The class ID must be the one used for registering.
  platform::com::RegisterBuiltinClass(*platform::com::ParseGuid(kRecentProgramsPluginClsid),
                                      nullptr);
}

}  // namespace tstest
