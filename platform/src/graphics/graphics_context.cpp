// Device contexts: the drawing state over a cairo surface, solid fills and the frame log.
#include <cstring>
#include <utility>

#include "graphics/graphics_context_state.h"
#include "platform/host/graphics.h"

namespace platform::graphics {

namespace {

void AddRectangle(cairo_t* cr, const Rect& r) {
  cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
}

}  // namespace

// Each cairo_clip intersects with the clip already in force, so with both rectangles only their
// overlap can be drawn on. The result must decide the cairo_restore: an unmatched restore puts the
// cairo context into an error state, and a missing one leaves the clip on later drawing.
bool DeviceContext::State::SaveClipped(const Rect* within) const {
  if (!clip && !within) return false;
  cairo_save(cr.get());
  if (clip) {
    AddRectangle(cr.get(), *clip);
    cairo_clip(cr.get());
  }
  if (within) {
    AddRectangle(cr.get(), *within);
    cairo_clip(cr.get());
  }
  return true;
}

FrameOp& DeviceContext::State::RecordOp(FrameOp::Kind kind) {
  const size_t index = frameLog.size();
  // The operation takes over the one at the same position in the frame before: the third recorded,
  // index 2, reuses recycled[2]. Past the end of recycled it starts fresh.
  frameLog.push_back(index < recycled.size() ? std::move(recycled[index]) : FrameOp());
  FrameOp& op = frameLog.back();
  op.kind = kind;
  op.color = kNoColour;
  // Clearing empties the string but keeps its buffer for the next text. The rect and font still
  // hold the old operation's values until the caller sets them.
  op.text.clear();
  op.icon.clear();
  op.needed = {};
  op.missingGlyphs = 0;
  return op;
}

void DeviceContext::State::RecordFill(const Rect& rect, COLORREF color) {
  FrameOp& op = RecordOp(FrameOp::Kind::Fill);
  op.rect = rect;
  op.color = color;
  // The reused operation may have been a text, whose font would otherwise stay in the fill.
  op.font = {};
}

cairo_surface_t* HostAccess::Surface(const DeviceContext& context) {
  return cairo_get_target(context.state_->cr.get());
}

std::unique_ptr<DeviceContext::State> HostAccess::StateOn(cairo_surface_t* surface) {
  auto state = std::make_unique<DeviceContext::State>();
  // cairo_create takes its own reference, so the caller still has to release the one it holds.
  state->cr.reset(cairo_create(surface));
  cairo_set_antialias(state->cr.get(), CAIRO_ANTIALIAS_NONE);
  return state;
}

std::unique_ptr<DeviceContext> HostAccess::ContextOn(cairo_surface_t* surface) {
  return std::unique_ptr<DeviceContext>(new DeviceContext(StateOn(surface)));
}

std::unique_ptr<DeviceContext> ContextOnSurface(cairo_surface_t* surface) {
  return HostAccess::ContextOn(surface);
}

cairo_surface_t* SurfaceOf(const DeviceContext& context) { return HostAccess::Surface(context); }

DeviceContext::DeviceContext(std::unique_ptr<State> state) : state_(std::move(state)) {}

DeviceContext::DeviceContext(int width, int height)
    : DeviceContext(
          HostAccess::StateOn(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height))) {
  // The context's cairo state keeps the surface alive; this was the only other reference.
  cairo_surface_destroy(SurfaceOf(*this));
}

DeviceContext::~DeviceContext() = default;

int DeviceContext::Width() const { return cairo_image_surface_get_width(SurfaceOf(*this)); }

int DeviceContext::Height() const { return cairo_image_surface_get_height(SurfaceOf(*this)); }

COLORREF DeviceContext::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return kNoColour;
  cairo_surface_t* surface = SurfaceOf(*this);
  // Pending drawing has to reach the pixel memory before it is read directly.
  cairo_surface_flush(surface);
  const unsigned char* row =
      cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
  uint32_t pixel;  // 0xAARRGGBB in native order, for both RGB24 and ARGB32
  std::memcpy(&pixel, row + x * 4, sizeof pixel);
  // Alpha is dropped: 0xFF112233 gives Rgb(0x11, 0x22, 0x33).
  return Rgb(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
}

COLORREF DeviceContext::SetTextColor(COLORREF color) {
  return std::exchange(state_->textColor, color);
}

COLORREF DeviceContext::SetBkColor(COLORREF color) { return std::exchange(state_->bkColor, color); }

BkMode DeviceContext::SetBkMode(BkMode mode) { return std::exchange(state_->bkMode, mode); }

// Keeps the font's address, not a copy, so the font must outlive its selection. The first call
// returns the system font.
const Font& DeviceContext::SelectFont(const Font& font) {
  return *std::exchange(state_->font, &font);
}

const FontDescription& DeviceContext::GetCurrentFont() const { return state_->font->Description(); }

// Only stored here: drawing calls apply it through SaveClipped, so a change affects what is drawn
// afterwards.
void DeviceContext::SetClipRect(std::optional<Rect> clip) { state_->clip = clip; }

std::optional<Rect> DeviceContext::ClipRect() const { return state_->clip; }

void DeviceContext::FillSolid(const Rect& rect, COLORREF color) {
  if (color == kNoColour || rect.IsEmpty()) return;
  cairo_t* cr = state_->cr.get();
  const bool saved = state_->SaveClipped(nullptr);
  SetSourceColor(cr, color);
  AddRectangle(cr, rect);
  cairo_fill(cr);
  if (saved) cairo_restore(cr);
  // Logs the whole rectangle, even where the clip kept part of it from being drawn.
  state_->RecordFill(rect, color);
}

FrameOp FrameOp::Fill(const Rect& rect, COLORREF color) {
  FrameOp op;
  op.kind = Kind::Fill;
  op.rect = rect;
  op.color = color;
  return op;
}

FrameOp FrameOp::Text(const Rect& rect, COLORREF color, std::u16string text, FontDescription font,
                      Size needed, int missingGlyphs) {
  FrameOp op;
  op.kind = Kind::Text;
  op.rect = rect;
  op.color = color;
  op.text = std::move(text);
  op.font = std::move(font);
  op.needed = needed;
  op.missingGlyphs = missingGlyphs;
  return op;
}

FrameOp FrameOp::Icon(const Rect& rect, std::u16string source) {
  FrameOp op;
  op.kind = Kind::Icon;
  op.rect = rect;
  op.icon = std::move(source);
  return op;
}

const std::vector<FrameOp>& DeviceContext::FrameLog() const { return state_->frameLog; }

void DeviceContext::ClearFrameLog() {
  // Swapping before clearing hands this frame's operations to recycled and drops those of the
  // frame before. A second call with nothing recorded in between empties recycled too, and the
  // next frame allocates again.
  state_->recycled.swap(state_->frameLog);
  state_->frameLog.clear();
}

}  // namespace platform::graphics
