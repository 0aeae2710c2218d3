// What a device context holds, shared by the files that implement its operations.
#pragma once

#include <optional>
#include <vector>

#include "graphics_pango.h"
#include "platform/graphics.h"

namespace platform::graphics {

struct DeviceContext::State {
  UniqueCairo cr;
  UniqueLayout layout;  // reused by every text operation of the context
  const Font* font = &SystemFont();
  COLORREF textColor = Rgb(0, 0, 0);
  COLORREF bkColor = Rgb(255, 255, 255);
  BkMode bkMode = BkMode::Opaque;
  std::optional<Rect> clip;
  std::vector<FrameOp> frameLog;

  // Limits drawing to the clip rectangle and the given one, until the matching cairo_restore.
  void SaveClipped(const Rect* within) const;
  // Paints laid-out text with its top-left corner at (x, y), on its background in opaque mode.
  void PaintLayout(PangoLayout* layout, int x, int y, const PangoRectangle& cell,
                   const Rect* within) const;
};

}  // namespace platform::graphics
