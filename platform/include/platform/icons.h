// Icons of the device: decoded images held as cairo ARGB32 surfaces, lists of icons of one size,
// and icons read from a module's ICON resources.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>

#include "platform/modules.h"

// Callers that draw icons include cairo themselves; everybody else only passes icons around.
typedef struct _cairo_surface cairo_surface_t;

namespace platform::icons {

// One icon image. Owns its surface; a default-constructed icon is the null icon (no icon).
class Icon {
 public:
  Icon() = default;
  // Takes over the caller's reference. An image surface of another format is redrawn as ARGB32;
  // a null or failed surface, or one that is not an image, gives the null icon (and is released).
  static Icon Adopt(cairo_surface_t* surface);

  Icon(Icon&& other) noexcept;
  Icon& operator=(Icon&& other) noexcept;
  Icon(const Icon&) = delete;
  Icon& operator=(const Icon&) = delete;
  ~Icon();

  explicit operator bool() const { return surface_ != nullptr; }
  int Width() const;
  int Height() const;
  // An ARGB32 image surface, still owned by the icon; nullptr for the null icon.
  cairo_surface_t* Surface() const { return surface_; }
  // Premultiplied ARGB of one pixel (0xAARRGGBB); 0 outside the image.
  uint32_t Pixel(int x, int y) const;
  // A copy drawn at another size (keeping the source); the null icon stays null.
  Icon Scaled(int width, int height) const;

  // Where the image came from ("\Windows\calendar.exe,1" for a module's icon group 1, the theme
  // icon's name for a shell icon), so that a drawn frame can say which icon it shows.
  const std::u16string& Source() const { return source_; }
  void SetSource(std::u16string source) { source_ = std::move(source); }

 private:
  explicit Icon(cairo_surface_t* surface) : surface_(surface) {}
  cairo_surface_t* surface_ = nullptr;
  std::u16string source_;
};

// A PNG file's bytes decoded; the null icon when they are not a PNG.
Icon LoadPng(std::span<const uint8_t> bytes);

// The data of one RT_ICON resource (or one image of an .ico file): a PNG, or a DIB with a
// BITMAPINFOHEADER whose height counts the colour image and the AND mask together (1, 4, 8, 24 or
// 32 bits per pixel). The null icon when the data is malformed.
Icon DecodeIconImage(std::span<const uint8_t> data);

// The icon group `id` of a loaded module at size x size pixels: the group's image of exactly that
// size, else the closest larger one, else the largest, scaled to the size. Null when the module has
// no such group or its image cannot be decoded.
Icon LoadModuleIcon(modules::Module* module, uint32_t id, int size);

// Icons of one size, by index. Indices, and the icons they give, stay valid for the life of the
// list.
class ImageList {
 public:
  explicit ImageList(int iconSize) : iconSize_(iconSize) {}

  int IconSize() const { return iconSize_; }
  // Adds the icon, scaled to the list's size when it differs, and gives its index. A null icon
  // takes an index too (and draws nothing).
  int Add(Icon icon);
  // Adds an icon that is loaded (and scaled) when it is first asked for, and gives its index.
  int AddLoaded(std::function<Icon()> load);
  int Count() const { return static_cast<int>(icons_.size()); }
  // nullptr when the index is outside the list.
  const Icon* Get(int index) const;

 private:
  struct Slot {
    Icon icon;
    std::function<Icon()> load;  // empty once the icon is in place
  };
  Icon Fitted(Icon icon) const;

  int iconSize_;
  mutable std::deque<Slot> icons_;  // a deque keeps handed-out icons in place as the list grows
};

}  // namespace platform::icons
