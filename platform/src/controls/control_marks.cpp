#include "controls/control_marks.h"

#include <algorithm>

namespace platform::windows::marks {

namespace {

constexpr COLORREF kTrack = graphics::Rgb(0xE4, 0xE4, 0xE4);
constexpr COLORREF kThumb = graphics::Rgb(0x6E, 0x6E, 0x6E);

}  // namespace

void DrawTick(graphics::DeviceContext& dc, const Rect& box, COLORREF colour) {
  const int width = box.Width();
  const int height = box.Height();
  if (width < 3 || height < 3) return;
  const int stroke = std::max(2, (height + 2) / 4);
  // The short stroke runs down from the left at mid height to the elbow a third of the way
  // across; the long stroke rises from there to the top right corner. y is the stroke's lower
  // edge in each column.
  const int elbowX = width / 3;
  const int startY = height / 2;
  const auto y = [&](int x) {
    if (x <= elbowX) return startY + (height - 1 - startY) * x / std::max(1, elbowX);
    return height - 1 - (height - stroke) * (x - elbowX) / std::max(1, width - 1 - elbowX);
  };
  for (int x = 0; x < width; ++x) {
    // Down to the lower of this column's and the next one's edge, so that no step shows a gap.
    const int bottom = std::max(y(x), x + 1 < width && x < elbowX ? y(x + 1) : y(x));
    const int top = std::max(0, std::min(y(x), bottom) - stroke + 1);
    dc.FillSolid({box.left + x, box.top + top, box.left + x + 1, box.top + bottom + 1}, colour);
  }
}

void DrawArrow(graphics::DeviceContext& dc, const Rect& area, Direction direction,
               COLORREF colour) {
  // An odd height gives the triangle a single-pixel point.
  const int height = std::min(area.Height(), 2 * std::max(1, area.Width()) - 1) / 2 * 2 - 1;
  if (height < 1) return;
  const int depth = (height + 1) / 2;
  const int left = area.left + (area.Width() - depth) / 2;
  const int top = area.top + (area.Height() - height) / 2;
  for (int column = 0; column < depth; ++column) {
    // Column 0 is the point.
    const int x = direction == Direction::Left ? left + column : left + depth - 1 - column;
    dc.FillSolid({x, top + depth - 1 - column, x + 1, top + depth + column}, colour);
  }
}

void DrawScrollBar(graphics::DeviceContext& dc, const Rect& bar, int first, int shown, int total) {
  if (total <= shown || bar.Height() <= 0 || shown <= 0) return;
  dc.FillSolid(bar, kTrack);
  const int length = std::max(std::min(bar.Height(), 6), bar.Height() * shown / total);
  const int top = bar.top + (bar.Height() - length) * std::clamp(first, 0, total - shown) /
                                std::max(1, total - shown);
  dc.FillSolid({bar.left, top, bar.right, top + length}, kThumb);
}

}  // namespace platform::windows::marks
