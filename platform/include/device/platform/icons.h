// Icons of the device: decoded images with premultiplied alpha, lists of icons of one size, and
// icons read from a module's ICON resources.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/modules.h"

namespace platform::graphics {
class HostAccess;
}

namespace platform::icons {

// One icon image. Owns its surface; a default-constructed icon is the null icon (no icon).
class Icon {
 public:
  Icon();
  Icon(Icon&& other) noexcept;
  Icon& operator=(Icon&& other) noexcept;
  Icon(const Icon&) = delete;
  Icon& operator=(const Icon&) = delete;
  ~Icon();

  explicit operator bool() const { return image_ != nullptr; }
  int Width() const;
  int Height() const;
  // Premultiplied ARGB of one pixel (0xAARRGGBB); 0 outside the image.
  uint32_t Pixel(int x, int y) const;
  // A copy drawn at another size (keeping the source); the null icon stays null.
  Icon Scaled(int width, int height) const;

  // Where the image came from ("\Windows\calendar.exe,1" for a module's icon group 1, the theme
  // icon's name for a shell icon), so that a drawn frame can say which icon it shows.
  const std::u16string& Source() const { return source_; }
  void SetSource(std::u16string source) { source_ = std::move(source); }

 private:
  friend class graphics::HostAccess;
  struct Image;  // the drawing library's image, known to the platform only
  std::unique_ptr<Image> image_;
  std::u16string source_;
};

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
