// How a dialog laid out for the template's width is stretched to the screen. Templates are laid
// out for a portrait screen; a landscape screen (320 pixels wide) keeps three quarters of the
// vertical factor so that the layout still fits its lower height.
#pragma once

#include "platform/graphics.h"

namespace ts {

struct DialogScale {
  double x = 0;  // 0 when the dialog had no width to scale from
  double y = 0;
};

// The factors that take a dialog as wide as `dialog` to the width of the work area.
DialogScale ComputeDialogScale(const platform::graphics::Rect& dialog,
                               const platform::graphics::Rect& workArea, int screenWidth);

// A coordinate or size times the factor; any fraction of 0.05 or more takes the next whole pixel,
// so that nothing scaled up ends a pixel short.
int ScaleDialogValue(int value, double factor);

// The rectangle (relative to the work area's top-left corner) scaled by both factors.
platform::graphics::Rect ScaleDialogRect(const platform::graphics::Rect& rect,
                                         const DialogScale& scale);

}  // namespace ts
