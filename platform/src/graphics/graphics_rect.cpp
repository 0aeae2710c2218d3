/*
 * Intersects rectangles by their innermost edges; an empty overlap becomes a default Rect, so
 * inverted edges never reach callers.
 */
#include <algorithm>

#include "platform/graphics.h"

namespace platform::graphics {

Rect Intersect(const Rect& a, const Rect& b) {
  const Rect overlap{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                     std::min(a.bottom, b.bottom)};
  return overlap.IsEmpty() ? Rect{} : overlap;
}

}  // namespace platform::graphics
