// Drawing on the device: rectangles, colours, fonts and device contexts over image surfaces, with
// text laid out by the platform's text engine. Every drawing operation is also written to the
// context's frame log, so that a frame can be checked without looking at pixels.
//
// Drawing happens on the user-interface thread only: fonts and contexts share one text engine.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/home.h"
#include "platform/icons.h"

namespace platform::graphics {

// What the host side of the platform reaches inside contexts, fonts and icons.
class HostAccess;

// A colour from its parts; COLORREF keeps red in the low byte.
constexpr COLORREF Rgb(uint8_t red, uint8_t green, uint8_t blue) {
  return COLORREF{red} | COLORREF{green} << 8 | COLORREF{blue} << 16;
}

// A rectangle of pixels; right and bottom lie just outside it.
struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  static constexpr Rect From(const PluginRect& r) { return {r.left, r.top, r.right, r.bottom}; }

  constexpr int32_t Width() const { return right - left; }
  constexpr int32_t Height() const { return bottom - top; }
  // Holds no pixel.
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  constexpr void Set(int32_t l, int32_t t, int32_t r, int32_t b) { *this = {l, t, r, b}; }
  constexpr void Offset(int32_t dx, int32_t dy) {
    *this = {left + dx, top + dy, right + dx, bottom + dy};
  }
  // Grows the rectangle by dx on the left and right and by dy on the top and bottom; negative
  // values shrink it.
  constexpr void Inflate(int32_t dx, int32_t dy) {
    *this = {left - dx, top - dy, right + dx, bottom + dy};
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

// The pixels both rectangles hold; the all-zero rectangle when they share none.
Rect Intersect(const Rect& a, const Rect& b);

struct Size {
  int32_t width = 0;
  int32_t height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

constexpr int32_t kWeightNormal = 400;
constexpr int32_t kWeightBold = 700;

// A font in the device's terms.
//   height > 0: the height of the character cell in pixels (ascent and descent together);
//   height < 0: minus the height of the characters themselves (the em size) in pixels;
//   height = 0: the height of the system font.
//   weight: 100 to 1000, 400 normal, 700 bold; 0 means normal.
struct FontDescription {
  std::u16string face;
  int32_t height = 0;
  int32_t weight = 0;
  friend bool operator==(const FontDescription&, const FontDescription&) = default;
};

// A font made from a description. It stays where it is made (contexts refer to it while it is
// selected), and its owner deletes it once no context has it selected.
class Font {
 public:
  explicit Font(FontDescription description);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const FontDescription& Description() const { return description_; }
  // The em size in pixels that gives the described height.
  double PixelSize() const { return pixelSize_; }

 private:
  friend class DeviceContext;
  struct Face;  // the text engine's description, known to the platform only
  FontDescription description_;
  double pixelSize_ = 0;
  std::unique_ptr<Face> face_;
};

// The stock system font, "Tahoma" with a cell of 14 pixels at normal weight. Every context starts
// with it selected; it lives as long as the process.
const Font& SystemFont();

// Background of drawn text: transparent leaves what is there, opaque fills the text's cell with
// the background colour first.
enum class BkMode { Transparent = 1, Opaque = 2 };

// DrawText flags.
constexpr uint32_t DT_LEFT = 0x0000;
constexpr uint32_t DT_TOP = 0x0000;
constexpr uint32_t DT_CENTER = 0x0001;
constexpr uint32_t DT_RIGHT = 0x0002;
constexpr uint32_t DT_VCENTER = 0x0004;  // with DT_SINGLELINE
constexpr uint32_t DT_BOTTOM = 0x0008;   // with DT_SINGLELINE
constexpr uint32_t DT_WORDBREAK = 0x0010;
constexpr uint32_t DT_SINGLELINE = 0x0020;  // line breaks show as spaces
constexpr uint32_t DT_NOCLIP = 0x0100;
// Without it, "&" underlines the character after it and "&&" stands for one "&".
constexpr uint32_t DT_NOPREFIX = 0x0800;
constexpr uint32_t DT_END_ELLIPSIS = 0x8000;

// One drawing operation of a frame, as it was asked for (not as clipping left it).
struct FrameOp {
  enum class Kind { Fill, Text, Icon };
  Kind kind = Kind::Fill;
  Rect rect;                   // the filled rectangle, the text's rectangle, the icon's pixels
  COLORREF color = kNoColour;  // fills and texts
  std::u16string text;         // texts, as shown: prefix marks are taken out
  FontDescription font;        // texts
  std::u16string icon;         // icons: where the icon came from, when that is known
  // Texts: the size the text needs in its font, unclipped and not shortened by an ellipsis; laid
  // out at the rectangle's width when it wraps. It does not fit when it is larger than the rect.
  Size needed;
  int missingGlyphs = 0;  // texts: characters that no installed font could draw

  static FrameOp Fill(const Rect& rect, COLORREF color);
  static FrameOp Text(const Rect& rect, COLORREF color, std::u16string text, FontDescription font,
                      Size needed = {}, int missingGlyphs = 0);
  static FrameOp Icon(const Rect& rect, std::u16string source);
  friend bool operator==(const FrameOp&, const FrameOp&) = default;
};

// Draws on one image surface. A new context has the system font, black text on a white
// background in opaque mode, and no clip rectangle.
class DeviceContext {
 public:
  // A memory context on an opaque surface of its own, black at first.
  DeviceContext(int width, int height);
  ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  int Width() const;
  int Height() const;
  // The colour of a pixel; kNoColour outside the surface.
  COLORREF GetPixel(int x, int y) const;

  // Each setter returns the value it replaces.
  COLORREF SetTextColor(COLORREF color);
  COLORREF SetBkColor(COLORREF color);
  BkMode SetBkMode(BkMode mode);

  // Selects a font for the text operations and returns the font that was selected before.
  const Font& SelectFont(const Font& font);
  const FontDescription& GetCurrentFont() const;

  // Every operation draws inside the clip rectangle only; nullopt draws on the whole surface.
  void SetClipRect(std::optional<Rect> clip);
  std::optional<Rect> ClipRect() const;

  // Fills with a solid colour; kNoColour and an empty rectangle paint and record nothing.
  void FillSolid(const Rect& rect, COLORREF color);
  // The size of the text as one line in the selected font, line breaks counting as spaces and
  // without prefix processing; "" is 0 wide and one line high.
  Size GetTextExtent(std::u16string_view text) const;
  // Draws text into the rectangle (see the DT_ flags), clipped to it unless DT_NOCLIP, and gives
  // the height of the drawn text. Text in kNoColour is laid out but neither painted nor recorded.
  int DrawText(std::u16string_view text, const Rect& rect, uint32_t flags);
  // Draws an icon at its natural size with its top-left corner at (x, y), blending by its alpha.
  void DrawIcon(int x, int y, const icons::Icon& icon);
  // Draws image `index` of the list the same way; an index outside the list draws nothing.
  void DrawImageListImage(const icons::ImageList& list, int index, int x, int y);

  const std::vector<FrameOp>& FrameLog() const;
  void ClearFrameLog();

 private:
  friend class HostAccess;
  struct State;
  explicit DeviceContext(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace platform::graphics
