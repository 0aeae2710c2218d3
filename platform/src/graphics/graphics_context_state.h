// What a device context holds, shared by the files that implement its operations.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "graphics/graphics_pango.h"
#include "graphics/host_access.h"
#include "platform/graphics.h"

namespace platform::graphics {

struct ShownText;

// How a text is laid out besides its font and its letters.
struct LayoutSettings {
  const ShownText* underlined = nullptr;  // the underlined ranges of a text with prefixes
  int width = -1;                         // pixels; -1 for no width
  PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;
  PangoAlignment alignment = PANGO_ALIGN_LEFT;
};

struct DeviceContext::State {
  UniqueCairo cr;
  // Texts laid out lately, by everything that shapes them: frames letter the same captions again
  // and again, and a layout that is kept needs no shaping the next time.
  std::unordered_map<std::string, UniqueLayout> layouts;
  const Font* font = &SystemFont();
  COLORREF textColor = Rgb(0, 0, 0);
  COLORREF bkColor = Rgb(255, 255, 255);
  BkMode bkMode = BkMode::Opaque;
  std::optional<Rect> clip;
  std::vector<FrameOp> frameLog;
  // The operations of the frame before, whose texts lend their buffers to the same operations of
  // the next frame: a frame like the last one is recorded without allocating.
  std::vector<FrameOp> recycled;

  // The layout of the text in the selected font, shaped only the first time it is asked for.
  PangoLayout* LayoutFor(const std::string& utf8, const LayoutSettings& settings);
  // Limits drawing to the clip rectangle and the given one, saving the state first; true when it
  // did, and the caller then calls cairo_restore. Without either there is nothing to limit, and
  // no save (a heap copy of cairo's state) for each fill and icon: each operation sets its own
  // source.
  bool SaveClipped(const Rect* within) const;
  // Appends an operation of the given kind to the frame log, every field but the kind cleared or
  // kept for the caller to set.
  FrameOp& RecordOp(FrameOp::Kind kind);
  void RecordFill(const Rect& rect, COLORREF color);
  // Paints laid-out text with its top-left corner at (x, y), on its background in opaque mode.
  void PaintLayout(PangoLayout* layout, int x, int y, const PangoRectangle& cell,
                   const Rect* within) const;
};

}  // namespace platform::graphics
