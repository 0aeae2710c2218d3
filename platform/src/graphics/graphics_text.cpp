// Text on a device context: measuring a line, and drawing text into a rectangle with the
// alignment, wrapping, clipping and prefix rules of the DT_ flags.
#include <algorithm>
#include <string>

#include "graphics/graphics_context_state.h"
#include "graphics/graphics_prefix.h"
#include "platform/text.h"

namespace platform::graphics {

namespace {

PangoAttrList* UnderlineAttributes(const ShownText& shown) {
  PangoAttrList* attributes = pango_attr_list_new();
  for (const auto& range : shown.underlined) {
    PangoAttribute* underline = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
    underline->start_index = range.begin;
    underline->end_index = range.end;
    pango_attr_list_insert(attributes, underline);
  }
  return attributes;
}

// So many layouts are kept at most; then the cache starts again.
constexpr size_t kKeptLayouts = 128;

std::string LayoutKey(const Font& font, const std::string& utf8, const LayoutSettings& settings) {
  const FontDescription& d = font.Description();
  std::string key = utf8;
  key.push_back('\0');
  key.append(text::ToUtf8(d.face));
  for (const int value : {d.height, d.weight, settings.width, static_cast<int>(settings.ellipsize),
                          static_cast<int>(settings.alignment)}) {
    key.push_back('|');
    key.append(std::to_string(value));
  }
  if (settings.underlined) {
    for (const auto& range : settings.underlined->underlined) {
      key.push_back('_');
      key.append(std::to_string(range.begin)).push_back('-');
      key.append(std::to_string(range.end));
    }
  }
  return key;
}

}  // namespace

// The context's layout of the text in its font with the settings, made and shaped only the first
// time.
PangoLayout* DeviceContext::State::LayoutFor(const std::string& utf8,
                                             const LayoutSettings& settings) {
  std::string key = LayoutKey(*font, utf8, settings);
  if (const auto found = layouts.find(key); found != layouts.end()) return found->second.get();
  if (layouts.size() >= kKeptLayouts) layouts.clear();
  PangoLayout* layout = pango_layout_new(TextContext());
  layouts.emplace(std::move(key), layout);
  pango_layout_set_font_description(
      layout, font->face_->For(utf8, settings.ellipsize != PANGO_ELLIPSIZE_NONE));
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  if (settings.underlined) {
    PangoAttrList* attributes = UnderlineAttributes(*settings.underlined);
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
  }
  if (settings.width >= 0) pango_layout_set_width(layout, settings.width * PANGO_SCALE);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
  pango_layout_set_ellipsize(layout, settings.ellipsize);
  pango_layout_set_alignment(layout, settings.alignment);
  return layout;
}

namespace {

// A single line shows its line breaks as spaces.
std::u16string OnOneLine(std::u16string_view text) {
  std::u16string line(text);
  std::replace_if(
      line.begin(), line.end(), [](char16_t c) { return c == u'\r' || c == u'\n'; }, u' ');
  return line;
}

PangoAlignment AlignmentOf(uint32_t flags) {
  if (flags & DT_CENTER) return PANGO_ALIGN_CENTER;
  if (flags & DT_RIGHT) return PANGO_ALIGN_RIGHT;
  return PANGO_ALIGN_LEFT;
}

// Where a block of the given size starts within the rectangle.
int HorizontalStart(const Rect& rect, int width, uint32_t flags) {
  if (flags & DT_CENTER) return rect.left + (rect.Width() - width) / 2;
  if (flags & DT_RIGHT) return rect.right - width;
  return rect.left;
}

int VerticalStart(const Rect& rect, int height, uint32_t flags) {
  if (!(flags & DT_SINGLELINE)) return rect.top;
  if (flags & DT_VCENTER) return rect.top + (rect.Height() - height) / 2;
  if (flags & DT_BOTTOM) return rect.bottom - height;
  return rect.top;
}

// What the laid-out text needs: its extent as drawn, or, where an ellipsis shortened it, the
// extent of the whole text (on one line, unless it wraps). Leaves the layout as it was.
Size NeededSize(PangoLayout* layout, const PangoRectangle& drawn, bool wraps) {
  if (!pango_layout_is_ellipsized(layout)) return {drawn.width, drawn.height};
  const int width = pango_layout_get_width(layout);
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
  if (!wraps) pango_layout_set_width(layout, -1);
  PangoRectangle whole;
  pango_layout_get_pixel_extents(layout, nullptr, &whole);
  pango_layout_set_width(layout, width);
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  return {whole.width, whole.height};
}

}  // namespace

Size DeviceContext::GetTextExtent(std::u16string_view text) const {
  PangoLayout* layout = state_->LayoutFor(text::ToUtf8(OnOneLine(text)), {});
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  return {logical.width, logical.height};
}

void DeviceContext::State::PaintLayout(PangoLayout* layout, int x, int y,
                                       const PangoRectangle& cell, const Rect* within) const {
  const bool saved = SaveClipped(within);
  if (bkMode == BkMode::Opaque && bkColor != kNoColour) {
    SetSourceColor(cr.get(), bkColor);
    cairo_rectangle(cr.get(), x + cell.x, y + cell.y, cell.width, cell.height);
    cairo_fill(cr.get());
  }
  SetSourceColor(cr.get(), textColor);
  cairo_move_to(cr.get(), x, y);
  pango_cairo_show_layout(cr.get(), layout);
  if (saved) cairo_restore(cr.get());
}

int DeviceContext::DrawText(std::u16string_view text, const Rect& rect, uint32_t flags) {
  const std::u16string source = flags & DT_SINGLELINE ? OnOneLine(text) : std::u16string(text);
  const ShownText shown = ResolvePrefixes(source, !(flags & DT_NOPREFIX));
  LayoutSettings settings;
  settings.underlined = &shown;
  settings.alignment = AlignmentOf(flags);
  // Given a width, pango places each line itself; without one the block is placed here.
  const bool fitsWidth = flags & (DT_WORDBREAK | DT_END_ELLIPSIS);
  if (fitsWidth) settings.width = std::max(rect.Width(), 0);
  if (flags & DT_END_ELLIPSIS) settings.ellipsize = PANGO_ELLIPSIZE_END;
  PangoLayout* layout = state_->LayoutFor(shown.utf8, settings);

  PangoRectangle cell;
  pango_layout_get_pixel_extents(layout, nullptr, &cell);
  if (state_->textColor == kNoColour) return cell.height;
  const int x = fitsWidth ? rect.left : HorizontalStart(rect, cell.width, flags);
  state_->PaintLayout(layout, x, VerticalStart(rect, cell.height, flags), cell,
                      flags & DT_NOCLIP ? nullptr : &rect);
  FrameOp& op = state_->RecordOp(FrameOp::Kind::Text);
  op.rect = rect;
  op.color = state_->textColor;
  op.text = shown.text;
  op.font = state_->font->Description();
  op.needed = NeededSize(layout, cell, flags & DT_WORDBREAK);
  op.missingGlyphs = pango_layout_get_unknown_glyphs_count(layout);
  return cell.height;
}

}  // namespace platform::graphics
