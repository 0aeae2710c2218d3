/*
 * Keeps icons as owned cairo image surfaces and loads, scales and lists them. Surfaces from PNG
 * data and from scaling pass through AdoptSurface, which takes ownership, brings them to ARGB32
 * and turns a failed one into an empty Icon. An ImageList fits its icons to one square size, on
 * adding or, for those with a loader, at the first Get.
 */
#include "platform/host/icons.h"

#include <cstring>
#include <utility>

#include "graphics/host_access.h"

namespace platform::icons {

namespace {

// Redraws any image surface as ARGB32 so that every icon has one pixel layout.
cairo_surface_t* ToArgb32(cairo_surface_t* source) {
  int width = cairo_image_surface_get_width(source);
  int height = cairo_image_surface_get_height(source);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(target);
  cairo_set_source_surface(cr, source, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  // The source is used up here, so the caller must go on with the returned surface alone.
  cairo_surface_destroy(source);
  return target;
}

struct PngReader {
  std::span<const uint8_t> bytes;
  size_t position = 0;
};

cairo_status_t ReadPngBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* reader = static_cast<PngReader*>(closure);
  // The position never passes the end, so the subtraction cannot wrap. Truncated data fails the
  // read, cairo then returns an error surface, and LoadPng ends with an empty Icon.
  if (reader->bytes.size() - reader->position < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader->bytes.data() + reader->position, length);
  reader->position += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Icon AdoptSurface(cairo_surface_t* surface) {
  if (!surface) return Icon();
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
    cairo_surface_destroy(surface);
    return Icon();
  }
  if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) surface = ToArgb32(surface);
  // Checked again because the conversion may have produced a new surface that failed.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return Icon();
  }
  return graphics::HostAccess::IconOf(surface);
}

cairo_surface_t* SurfaceOf(const Icon& icon) { return graphics::HostAccess::Surface(icon); }

Icon::Icon() = default;
Icon::Icon(Icon&& other) noexcept = default;
Icon& Icon::operator=(Icon&& other) noexcept = default;
Icon::~Icon() = default;

int Icon::Width() const { return image_ ? cairo_image_surface_get_width(image_->surface) : 0; }

int Icon::Height() const { return image_ ? cairo_image_surface_get_height(image_->surface) : 0; }

uint32_t Icon::Pixel(int x, int y) const {
  if (!image_ || x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
  cairo_surface_t* surface = image_->surface;
  // Cairo may still hold pending drawing, which must reach memory before the bytes are read
  // directly.
  cairo_surface_flush(surface);
  const unsigned char* row =
      cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
  uint32_t pixel;
  std::memcpy(&pixel, row + x * 4, sizeof pixel);
  return pixel;
}

Icon Icon::Scaled(int width, int height) const {
  if (!image_ || width <= 0 || height <= 0) return Icon();
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(target);
  // The scale has to be set before the source, since cairo fixes a source to the coordinates in
  // force when it is set. Going from 16 to 32 pixels gives a factor of 2.
  cairo_scale(cr, static_cast<double>(width) / Width(), static_cast<double>(height) / Height());
  cairo_set_source_surface(cr, image_->surface, 0, 0);
  // Padding keeps the border pixels opaque instead of fading them into the transparent outside.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  Icon scaled = AdoptSurface(target);
  scaled.SetSource(source_);
  return scaled;
}

Icon LoadPng(std::span<const uint8_t> bytes) {
  PngReader reader{bytes};
  return AdoptSurface(cairo_image_surface_create_from_png_stream(ReadPngBytes, &reader));
}

Icon ImageList::Fitted(Icon icon) const {
  // Both sides are forced to the list's size without keeping proportions: in a list of 16, a 32x16
  // icon becomes 16x16. An empty icon passes through unchanged.
  if (icon && (icon.Width() != iconSize_ || icon.Height() != iconSize_)) {
    icon = icon.Scaled(iconSize_, iconSize_);
  }
  return icon;
}

int ImageList::Add(Icon icon) {
  icons_.push_back({Fitted(std::move(icon)), {}});
  return Count() - 1;
}

int ImageList::AddLoaded(std::function<Icon()> load) {
  icons_.push_back({Icon(), std::move(load)});
  return Count() - 1;
}

const Icon* ImageList::Get(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  Slot& slot = icons_[static_cast<size_t>(index)];
  // The loader is taken out of the slot before it runs, so it is called once even if it yields an
  // empty icon.
  if (slot.load) slot.icon = Fitted(std::exchange(slot.load, {})());
  return &slot.icon;
}

}  // namespace platform::icons
