// Which part of the band an object is, and the heights and selectability it reports.
#include "engine/row_layout.h"
#include "engine/set_groups.h"
#include "model/home_data.h"
#include "model/strings.h"
#include "plugin/plugin_tamsel.h"

namespace ts {

// Worked out afresh from the block's position and the current settings at each call, so a changed
// setting or group count can change the role of an existing object. Any role but None implies that
// tabSet_ is set, which callers rely on when they dereference it.
PluginRole PluginTamsel::GetRole() const {
  if (!tabSet_) return PluginRole::None;
  const TabSetSettings& settings = tabSet_->settings;
  const int32_t groups = tabSet_->groups.Count();
  // With autohidetab on, one group hides the strip and a second brings it back.
  const bool tabsVisible = settings.mode == kModeTabset && (!settings.autohidetab || groups > 1);
  const int32_t index = params_->block.index;
  switch (params_->block.pos) {
    case kPosFirst:
      return tabsVisible && !settings.shortcutFirst ? PluginRole::TabStrip : PluginRole::None;
    case kPosLast:
      return tabsVisible && settings.shortcutFirst ? PluginRole::TabStrip : PluginRole::None;
    case kPosMiddle:
      if (settings.mode == kModeTabset) {
        // Indexes count from 1. The limit is rowSlots, not rowsUsed, so a slot the current group
        // leaves empty is still a Row and keeps its height.
        return index >= 1 && index <= tabSet_->rowSlots ? PluginRole::Row : PluginRole::None;
      }
      if (settings.mode == kModeMultiline) {
        return index >= 1 && index <= groups ? PluginRole::Row : PluginRole::None;
      }
      return PluginRole::None;
    default:
      return PluginRole::None;
  }
}

// In tabset mode each row shows a part of the same current group; in multiline mode row 1 shows
// group 0, row 2 group 1. The block's position is not looked at, so a caller that needs a real row
// must check GetRole as well.
CTab* PluginTamsel::GetSliceGroup() const {
  if (!tabSet_) return nullptr;
  if (tabSet_->settings.mode == kModeTabset) return CurrentGroup(*tabSet_);
  const int32_t index = params_->block.index;
  if (tabSet_->settings.mode == kModeMultiline && index >= 1 && index <= tabSet_->groups.Count()) {
    return tabSet_->groups.Get(index - 1);
  }
  return nullptr;
}

// Decides which slice gets the bottom margin here and the border in PaintPlugin.
bool PluginTamsel::IsBottomSlice() const {
  if (!tabSet_) return false;
  const int32_t pos = params_->block.pos;
  const int32_t index = params_->block.index;
  switch (tabSet_->settings.mode) {
    case kModeTabset:
      // The tab strip below the rows closes the band even while it is hidden.
      if (tabSet_->settings.shortcutFirst) return pos == kPosLast;
      return pos == kPosMiddle && index == tabSet_->rowSlots;
    case kModeMultiline:
      return GetRole() == PluginRole::Row && index == tabSet_->groups.Count();
    default:
      return false;
  }
}

// A size of 20 becomes 15, 18, 24 or 30 from smallest to largest. The strip's height and its font
// both pass through here, so they grow and shrink together.
int32_t PluginTamsel::ScaleFontSize(int32_t size) const {
  if (!tabSet_) return size;
  switch (tabSet_->settings.tabfontsize) {
    case kTabFontSmallest:
      return RoundToInt(size * 0.7) + 1;
    case kTabFontSmaller:
      return RoundToInt(size * 0.85) + 1;
    case kTabFontLarger:
      return RoundToInt(size * 1.2);
    case kTabFontLargest:
      return RoundToInt(size * 1.5);
    default:
      return size;
  }
}

HRESULT PluginTamsel::ComputeHeight(int32_t* height) {
  if (!height) return E_POINTER;
  // A fixed height is the whole answer: no margin goes on top of it.
  if (params_->block.height != 0) {
    *height = params_->block.height;
    return S_OK;
  }
  const CHomeData* home = HomeData();
  int32_t result = 0;
  switch (GetRole()) {
    case PluginRole::TabStrip:
      result = ScaleFontSize(home->tabHeight);
      break;
    case PluginRole::Row: {
      result = UsesSmallIcons(*tabSet_) ? home->smallRowHeight : home->largeRowHeight;
      const CTab* group = GetSliceGroup();
      const bool captionLine =
          tabSet_->settings.mode == kModeMultiline || params_->block.index == tabSet_->rowSlots;
      if (group && GetCaptionPosition(*group) == kAppnameBottom && captionLine) {
        result += home->captionHeight;
      }
      break;
    }
    case PluginRole::None:
      break;
  }
  // Asked apart from the role: a hidden tab strip in last position has role None and height 0, yet
  // still adds the margin that closes the band.
  if (IsBottomSlice()) result += home->bottomMargin;
  *height = result;
  return S_OK;
}

HRESULT PluginTamsel::ComputeSelectability(int32_t* selectable) {
  if (!selectable) return E_POINTER;
  *selectable = 0;
  // Without groups even a visible tab strip cannot be selected, as there is nothing for
  // MoveSelection to switch to.
  if (!tabSet_ || tabSet_->groups.Count() == 0) return S_OK;
  switch (GetRole()) {
    case PluginRole::TabStrip:
      *selectable = 1;
      break;
    case PluginRole::Row: {
      const CTab* group = GetSliceGroup();
      // With three slots and two rows used, row 3 stays in the band but cannot be selected. A
      // recent group counts as filled without entries of its own, because the hosted plugin draws
      // its row.
      const bool beyondUsedRows =
          tabSet_->settings.mode != kModeMultiline && params_->block.index > tabSet_->rowsUsed;
      *selectable =
          group && (group->entries.Count() > 0 || group->kind == kTabRecent) && !beyondUsedRows;
      break;
    }
    case PluginRole::None:
      break;
  }
  return S_OK;
}

}  // namespace ts
