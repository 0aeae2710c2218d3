// How the icons of a group set's current group are split into rows. The band's row instances all
// read these figures from the set, so they are computed once per load, copy or change of group
// rather than in each instance.
#pragma once

#include <cstdint>

#include "model/tab.h"
#include "model/tab_set.h"

namespace ts {

inline bool UsesSmallIcons(const CTabSet& set) { return set.settings.smallicon; }
// The side of the set's icons in pixels: the device's small or normal icon width.
int32_t IconSizeOf(const CTabSet& set);

// The group's own number of visible icons, else its set's; 0 when neither says.
inline int32_t GetVisibleIcons(const CTab& group) { return group.EffectiveShowicons(); }
// The group's own caption placement, else its set's (hide, right, bottom; 0 when neither says).
inline int32_t GetCaptionPosition(const CTab& group) { return group.EffectiveAppname(); }

// The icon rows' margin and the icons that fit in a full row, from the screen width (not the width
// of any one instance) and the set's icon size.
void ComputeRowMetrics(CTabSet& set);

// The icons the last row shows at a time: the group's visible icons when captions stand on the
// right of small icons, else a full row.
int32_t LastRowCapacity(const CTab& group, int32_t iconsPerRow);

// Sets the selection fields (the column of the group, or of the set in multiline mode; the first
// entry a scrolling row shows; the row that holds the selection) so that the row holding the
// group's selected entry settles on that entry when it is painted selected. Used when the group's
// order moved the selected entry, as after a launch.
void PlaceSelection(CTab& group);

// The rows the current group needs (rowsUsed, at most maxrows) and the row instances that take
// part in the band (rowSlots). Every row above the last is full; the last holds the rest, and when
// maxrows cuts the rows it scrolls sideways. A set without a current group uses one row.
void ComputeRowCount(CTabSet& set);

}  // namespace ts
