// Finding what a drawing operation painted on a memory context.
#pragma once

#include "platform/graphics.h"

namespace tstest {

// The smallest rectangle holding every pixel of the context (or of its rows from `fromRow` on,
// left of column `toColumn`) that differs from the background; empty when there is none.
inline platform::graphics::Rect InkBox(const platform::graphics::DeviceContext& dc,
                                       COLORREF background, int fromRow = 0, int toColumn = -1) {
  platform::graphics::Rect box{dc.Width(), dc.Height(), 0, 0};
  const int columns = toColumn < 0 ? dc.Width() : std::min(toColumn, dc.Width());
  for (int y = fromRow; y < dc.Height(); ++y) {
    for (int x = 0; x < columns; ++x) {
      if (dc.GetPixel(x, y) == background) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
             std::max(box.bottom, y + 1)};
    }
  }
  return box.IsEmpty() ? platform::graphics::Rect{} : box;
}

inline int InkCount(const platform::graphics::DeviceContext& dc, COLORREF background) {
  int count = 0;
  for (int y = 0; y < dc.Height(); ++y) {
    for (int x = 0; x < dc.Width(); ++x) count += dc.GetPixel(x, y) != background;
  }
  return count;
}

}  // namespace tstest
