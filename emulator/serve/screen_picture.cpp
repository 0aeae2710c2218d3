/*
 * Makes a frame's PNG on demand; callers arriving together wait for one encoding and share its
 * string.
 */
#include "emulator/serve/screen_picture.h"

#include <vector>

namespace tsemu {

const std::string& ScreenPicture::Png() const {
  std::call_once(encoded_, [this] {
    const std::vector<uint8_t> png = platform::screen::EncodePng(pixels_);
    png_.assign(png.begin(), png.end());
  });
  return png_;
}

}  // namespace tsemu
