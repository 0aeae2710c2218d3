// Icons on a device context: drawn at their natural size and blended by their alpha, which is
// how the device draws an icon through its mask.
#include "graphics/graphics_context_state.h"
#include "platform/host/icons.h"

namespace platform::graphics {

void DeviceContext::DrawIcon(int x, int y, const icons::Icon& icon) {
  if (!icon) return;
  const Rect pixels{x, y, x + icon.Width(), y + icon.Height()};
  cairo_t* cr = state_->cr.get();
  const bool saved = state_->SaveClipped(nullptr);
  cairo_set_source_surface(cr, icons::SurfaceOf(icon), x, y);
  cairo_rectangle(cr, pixels.left, pixels.top, pixels.Width(), pixels.Height());
  cairo_fill(cr);
  if (saved) cairo_restore(cr);
  FrameOp& op = state_->RecordOp(FrameOp::Kind::Icon);
  op.rect = pixels;
  op.font = {};
  op.icon = icon.Source();
}

void DeviceContext::DrawImageListImage(const icons::ImageList& list, int index, int x, int y) {
  if (const icons::Icon* icon = list.Get(index)) DrawIcon(x, y, *icon);
}

}  // namespace platform::graphics
