// The keys and the action the object receives, and what it does when another object changed a
// group set. Keys only nudge a column or switch the group; the next paint of the selected row
// settles the selection (see DrawRow).
#include "engine/commands.h"
#include "engine/launch.h"
#include "engine/notifiers.h"
#include "engine/refresh.h"
#include "engine/row_layout.h"
#include "engine/set_groups.h"
#include "plugin/plugin_tamsel.h"

namespace ts {

void PluginTamsel::MoveSelection(HomeEvent& event, bool forward) {
  if (!tabSet_ || tabSet_->groups.Count() == 0) return;
  CTabSet& set = *tabSet_;
  switch (GetRole()) {
    case PluginRole::TabStrip: {
      const int32_t current = set.currentGroup;
      const int32_t last = set.groups.Count() - 1;
      if (forward) {
        SelectGroup(set, current == last ? 0 : current + 1);
      } else {
        SelectGroup(set, current <= 0 ? last : current - 1);
      }
      break;
    }
    case PluginRole::Row: {
      CTab* group = GetSliceGroup();
      if (!group) return;
      if (group->kind == kTabRecent) {
        PassToHosted(event);
        break;
      }
      set.selectionRow = params_->block.index;
      int32_t& column = set.settings.mode == kModeTabset ? group->column : set.listColumn;
      column += forward ? 1 : -1;
      BroadcastSelectionChange(set, 0);
      break;
    }
    case PluginRole::None:
      break;
  }
  RequestRepaint(0);
}

void PluginTamsel::ActivateSelection(HomeEvent& event) {
  if (!tabSet_ || GetRole() != PluginRole::Row) return;
  CTab* group = GetSliceGroup();
  if (!group) return;
  if (group->kind == kTabRecent) {
    PassToHosted(event);
    return;
  }
  CShortcutEntry* entry = SelectedEntry(*group);
  if (!entry) return;
  // Taken before the start: the settings that "option" opens may replace the whole group set,
  // so nothing of it is touched afterwards.
  const bool option = IsOptionCommand(entry->record);
  bool changed = false;
  LaunchEntry(*entry, changed);
  if (option) {
    if (changed) RequestRepaint(0);
    return;
  }
  if (tabSet_->settings.mode == kModeTabset) {
    if (changed) BroadcastSelectionChange(*tabSet_, kSelectionLaunched);
    RefreshSingleGroup(*tabSet_);
    return;
  }
  if (RefreshGroup(*group)) changed = true;
  if (changed) RequestRepaint(0);
}

void PluginTamsel::OnSelectionChange(CTabSet& set, uint32_t flag) {
  if (tabSet_ != &set || GetRole() != PluginRole::Row || set.settings.mode != kModeTabset) return;
  if (flag & kSelectionLaunched) {
    // The started entry may have moved to another row: the home screen's selection follows it.
    if (params_->block.index == set.selectionRow) SelectPlugin(pluginHandle_);
    RequestRepaint(0);
    return;
  }
  // Only the row that carries the caption shows a selection made in another row.
  const CTab* group = GetSliceGroup();
  if (!group || params_->block.index != set.rowsUsed) return;
  const bool captionRight = UsesSmallIcons(set) && GetCaptionPosition(*group) == kAppnameRight;
  const bool captionBottom = GetCaptionPosition(*group) == kAppnameBottom;
  if ((captionRight && set.settings.showicons >= 1) || captionBottom) RequestRepaint(0);
}

void PluginTamsel::OnGroupChange(CTabSet& set, bool layoutChanged) {
  if (tabSet_ != &set || GetRole() == PluginRole::None) return;
  RequestRepaint(layoutChanged ? 1 : 0);
}

void PluginTamsel::OnDataChange(CTabSet& set) {
  ResolveColours();
  if (tabSet_ != &set) return;
  ReleaseMruHost();
  if (NeedsMruHost()) CreateMruHost();
  RequestRepaint(1);
}

}  // namespace ts
