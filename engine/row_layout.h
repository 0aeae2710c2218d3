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

// The rows the current group needs (rowsUsed, at most maxrows) and the row instances that take
// part in the band (rowSlots). Every row above the last is full; the last holds the rest, and when
// maxrows cuts the rows it scrolls sideways. A set without a current group uses one row.
void ComputeRowCount(CTabSet& set);

}  // namespace ts
