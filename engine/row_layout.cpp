#include "engine/row_layout.h"

#include <algorithm>

#include "engine/set_groups.h"
#include "model/home_data.h"
#include "platform/system.h"

namespace ts {

namespace {

using platform::system::GetMetric;
using platform::system::Metric;

// Wide screens are the QVGA ones lying on their side.
constexpr int kWideScreenWidth = 320;

int32_t RowMargin(bool smallIcons, bool qvga, bool wide) {
  if (smallIcons) return qvga ? 5 : 4;
  if (wide) return 20;
  return qvga ? 3 : 4;
}

int32_t RowsNeeded(const CTab& group, int32_t iconsPerRow) {
  if (group.kind == kTabRecent) return 1;
  const int32_t lastRowCapacity = LastRowCapacity(group, iconsPerRow);
  const int32_t entries = group.entries.Count();
  if (entries <= lastRowCapacity) return 1;
  return (iconsPerRow - lastRowCapacity + entries - 1) / iconsPerRow + 1;
}

}  // namespace

int32_t LastRowCapacity(const CTab& group, int32_t iconsPerRow) {
  const bool captionRight =
      UsesSmallIcons(*group.set) && GetCaptionPosition(group) == kAppnameRight;
  const int32_t visible = GetVisibleIcons(group);
  return captionRight && visible != 0 ? visible : iconsPerRow;
}

void PlaceSelection(CTab& group) {
  const int32_t item = group.selectedItem;
  if (item < 0 || item >= group.entries.Count()) return;
  CTabSet& set = *group.set;
  const bool tabset = set.settings.mode == kModeTabset;
  const int32_t perRow = std::max(set.iconsPerRow, 1);
  // Full rows above the last, which holds every remaining entry; one row per group in a list.
  const int32_t lastRow = std::max(set.rowsUsed, 1);
  const int32_t row =
      tabset ? std::min(item / perRow + 1, lastRow) : set.groups.IndexOf(&group) + 1;
  const int32_t base = tabset ? (row - 1) * perRow : 0;
  const int32_t offset = item - base;
  int32_t column = offset;
  if (!tabset || row == lastRow) {
    const int32_t shown = group.entries.Count() - base;
    const int32_t count = std::max(LastRowCapacity(group, set.iconsPerRow), 1);
    int32_t first = 0;
    if (shown > count) {
      // A row that scrolls keeps its place when the entry is in view, else moves just enough.
      first = std::min(std::clamp(std::max(group.firstVisible, 0), offset - count + 1, offset),
                       shown - count);
    }
    group.firstVisible = first;
    column = offset - first;
  }
  (tabset ? group.column : set.listColumn) = column;
  set.selectionRow = row;
}

int32_t IconSizeOf(const CTabSet& set) {
  const CHomeData* home = HomeData();
  if (UsesSmallIcons(set)) return home ? home->smallIconWidth : GetMetric(Metric::SmallIconWidth);
  return home ? home->iconWidth : GetMetric(Metric::IconWidth);
}

void ComputeRowMetrics(CTabSet& set) {
  const CHomeData* home = HomeData();
  if (!home) return;
  const int32_t width = GetMetric(Metric::ScreenWidth);
  set.rowMargin = RowMargin(UsesSmallIcons(set), home->isQvga, width == kWideScreenWidth);
  set.iconsPerRow =
      (home->iconSpacing + width - 2 * set.rowMargin) / (home->iconSpacing + IconSizeOf(set));
}

void ComputeRowCount(CTabSet& set) {
  const CTab* group = CurrentGroup(set);
  // A screen too narrow for one icon still shows one per row, rather than dividing by nothing.
  const int32_t rows = group ? RowsNeeded(*group, std::max(set.iconsPerRow, 1)) : 1;
  set.rowsUsed = std::min(rows, set.settings.maxrows);
  set.rowSlots = set.settings.autorow ? set.rowsUsed : set.settings.maxrows;
}

}  // namespace ts
