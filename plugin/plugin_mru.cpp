// The recently-used-programs plugin that a row hosts for groups of kind recent. Which object hosts
// it is decided here; creating and feeding the hosted plugin is not built yet, so no object hosts
// one and a recent group's row stays empty.
#include "plugin/plugin_tamsel.h"

namespace ts {

// In tabset mode the first row always hosts the plugin, so that it is ready whenever a recent
// group becomes current; in multiline mode the row of a recent group does.
bool PluginTamsel::NeedsMruHost() const {
  if (!tabSet_ || GetRole() != PluginRole::Row) return false;
  if (tabSet_->settings.mode == kModeTabset) return params_->block.index == 1;
  const CTab* group = GetSliceGroup();
  return tabSet_->settings.mode == kModeMultiline && group && group->kind == kTabRecent;
}

HRESULT PluginTamsel::CreateMruHost() { return S_OK; }

void PluginTamsel::ReleaseMruHost() {
  if (!hosted_) return;
  hosted_->SetSite(nullptr);
  hosted_.Reset();
}

}  // namespace ts
