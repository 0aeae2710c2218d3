// Painting: the bottom border of the band, the tab strip with its current-tab marking, and a row
// of icons with the selection highlight and the selected shortcut's caption. Painting the selected
// row is also what settles the selection that the keys only nudged.
#include <algorithm>
#include <array>
#include <memory>

#include "engine/entry_icons.h"
#include "engine/entry_names.h"
#include "engine/row_layout.h"
#include "engine/set_groups.h"
#include "model/home_data.h"
#include "plugin/plugin_tamsel.h"
#include "ui/ui_font.h"

namespace ts {

namespace {

using platform::graphics::DeviceContext;
using platform::graphics::Font;
using platform::graphics::FontDescription;
using platform::graphics::Rect;
using platform::graphics::Size;

// The most tabs measured and drawn.
constexpr int32_t kMaxTabs = 255;
// The longest face name a font description holds.
constexpr size_t kMaxFaceLength = 31;
// A tab shows at most a few dozen characters of its caption, and the text engine shapes all it is
// given: a caption of megabytes took seconds and a gigabyte to measure. A longer caption is laid
// out and drawn from this many units of its beginning, far more than any screen shows.
constexpr size_t kShownCaptionLength = 1024;

uint32_t ColourOf(const CTabSet& set, TabSetColour role) { return set.colours[role].value; }

void Fill(DeviceContext& dc, const Rect& rect, uint32_t colour) {
  if (colour != kNoColour) dc.FillSolid(rect, colour);
}

// The caption of a group as its tab lays it out and draws it: whole up to kShownCaptionLength
// units, else cut there (before a pair of surrogates that the cut would split).
std::u16string_view ShownCaption(const CTab& group) {
  const std::u16string_view caption = group.caption;
  if (caption.size() <= kShownCaptionLength) return caption;
  const char16_t last = caption[kShownCaptionLength - 1];
  const bool splitsPair = last >= 0xD800 && last <= 0xDBFF;
  return caption.substr(0, kShownCaptionLength - (splitsPair ? 1 : 0));
}

// The tabs laid out from 0, one tab gap after each.
struct TabStrip {
  int32_t count = 0;
  std::array<Size, kMaxTabs> extents;
  int32_t total = 0;
  int32_t currentStart = 0;  // both 0 when the current group is not among the tabs
  int32_t currentEnd = 0;
};

void MeasureTabs(const DeviceContext& dc, const CTabSet& set, int32_t gap, TabStrip& strip) {
  strip.count = std::min(set.groups.Count(), kMaxTabs);
  for (int32_t i = 0, start = 0; i < strip.count; start += strip.extents[i].width + gap, ++i) {
    strip.extents[i] = dc.GetTextExtent(ShownCaption(*set.groups.Get(i)));
    strip.total = start + strip.extents[i].width;
    if (i == set.currentGroup) {
      strip.currentStart = start;
      strip.currentEnd = start + strip.extents[i].width;
    }
  }
}

// Keeps the current tab inside a strip too narrow for all of them, moving it as little as possible.
void ScrollToCurrent(CTabSet& set, const TabStrip& strip, int32_t width) {
  if (strip.total <= width) {
    set.tabScroll = 0;
    return;
  }
  if (set.tabScroll + width < strip.currentEnd) set.tabScroll = strip.currentEnd - width;
  if (set.tabScroll > strip.currentStart) set.tabScroll = strip.currentStart;
}

void DrawTab(DeviceContext& dc, const CTabSet& set, int32_t i, const Rect& tab, bool selected) {
  if (i == set.currentGroup) {
    Fill(dc, {tab.left - 2, tab.top - 1, tab.right + 1, tab.bottom + 2},
         ColourOf(set, selected ? kCurrentTabFrameSelected : kCurrentTabFrame));
    Fill(dc, {tab.left - 1, tab.top, tab.right, tab.bottom + 1},
         ColourOf(set, selected ? kCurrentTabFillSelected : kCurrentTabFill));
    dc.SetTextColor(ColourOf(set, selected ? kCurrentTabCaptionSelected : kCurrentTabCaption));
  } else {
    dc.SetTextColor(ColourOf(set, selected ? kTabCaptionSelected : kTabCaption));
  }
  // Drawn as measured: prefix processing would take an "&" out and leave a gap after the tab.
  dc.DrawText(
      ShownCaption(*set.groups.Get(i)), tab,
      platform::graphics::DT_LEFT | platform::graphics::DT_TOP | platform::graphics::DT_NOPREFIX);
}

// The entries one row shows: from base + first, count of them.
struct RowWindow {
  int32_t base = 0;
  int32_t first = 0;
  int32_t count = 0;
};

// A full row: the column wraps around within the row.
RowWindow SettleFullRow(CTabSet& set, CTab& group, int32_t base, int32_t& col, bool selected) {
  if (selected) {
    if (col < 0) {
      col = set.iconsPerRow - 1;
    } else if (col > set.iconsPerRow - 1) {
      col = 0;
    }
    group.selectedItem = base + col;
  }
  return {base, 0, set.iconsPerRow};
}

// The last row, or any row in multiline mode: it holds every remaining entry, and when they do not
// all fit it scrolls sideways by one entry and wraps at its ends.
RowWindow SettleLastRow(CTabSet& set, CTab& group, int32_t index, int32_t base, int32_t& col,
                        bool selected) {
  const int32_t m = group.entries.Count() - base;
  // Whether the key that moved the column was pressed in this row, or in the one it came from.
  const bool stayedInRow = set.selectionRow == index;
  RowWindow window{base, group.firstVisible, LastRowCapacity(group, set.iconsPerRow)};
  if (m > window.count) {
    window.first = std::max(window.first, 0);
    if (selected && col < 0) {
      if (window.first > 0) {
        window.first -= 1;
        col = 0;
      } else {
        window.first = m - window.count;
        col = window.count - 1;
      }
    } else if (selected && col > window.count - 1) {
      if (!stayedInRow) {
        col = window.count - 1;
      } else if (window.first < m - window.count) {
        window.first += 1;
        col = window.count - 1;
      } else {
        window.first = 0;
        col = 0;
      }
    }
  } else {
    window.first = 0;
    window.count = m;
    if (selected && col < 0) {
      col = m - 1;
    } else if (selected && col > m - 1) {
      col = stayedInRow ? 0 : m - 1;
    }
  }
  group.firstVisible = window.first;
  if (selected) group.selectedItem = base + window.first + col;
  return window;
}

void DrawRowIcons(DeviceContext& dc, const Rect& rect, int32_t y, CTab& group,
                  const RowWindow& window, bool selected) {
  const CHomeData& home = *HomeData();
  const CTabSet& set = *group.set;
  const int32_t iconSize = IconSizeOf(set);
  for (int32_t k = 0; k < window.count; ++k) {
    const int32_t item = window.base + window.first + k;
    if (item < 0 || item >= group.entries.Count()) continue;
    const int32_t x = rect.left + set.rowMargin + k * (iconSize + home.iconSpacing);
    const Rect icon = platform::graphics::Intersect({x, y, x + iconSize, y + iconSize}, rect);
    if (icon.IsEmpty()) continue;
    if (selected && item == group.selectedItem) {
      Rect highlight = icon;
      const int32_t grow = (home.iconSpacing + 1) / 2;
      highlight.Inflate(grow, grow);
      if (home.isQvga) highlight.left += 1;
      Fill(dc, highlight, ColourOf(set, kIconHighlight));
    }
    CShortcutEntry& entry = *group.entries.Get(item);
    if (!EnsureIcon(entry)) continue;
    if (entry.icon) {
      dc.DrawIcon(icon.left, icon.top, entry.icon);
    } else {
      dc.DrawImageListImage(*entry.imageList, entry.imageIndex, icon.left, icon.top);
    }
  }
}

// The selected shortcut's name, to the right of the visible icons or below them.
void DrawRowCaption(DeviceContext& dc, const Rect& rect, int32_t y, const CTab& group,
                    bool selected) {
  CShortcutEntry* chosen = SelectedEntry(group);
  if (!chosen) return;
  const CHomeData& home = *HomeData();
  const CTabSet& set = *group.set;
  const int32_t iconSize = IconSizeOf(set);
  const int32_t visible = GetVisibleIcons(group);
  Rect caption;
  uint32_t flags = platform::graphics::DT_NOPREFIX;
  if (UsesSmallIcons(set) && GetCaptionPosition(group) == kAppnameRight && visible > 0) {
    caption = {rect.left + 2 * set.rowMargin + visible * (iconSize + home.iconSpacing) - 1, y,
               rect.right, y + iconSize};
    if (home.isQvga) {
      caption.left -= 2;
      caption.top += 1;
    }
    flags |= platform::graphics::DT_SINGLELINE | platform::graphics::DT_VCENTER;
  } else if (GetCaptionPosition(group) == kAppnameBottom) {
    const int32_t inset = home.isQvga ? 4 : 3;
    const int32_t below = home.isQvga ? 2 : 1;
    caption = {rect.left + set.rowMargin + inset, y + iconSize + below, rect.right, rect.bottom};
  } else {
    return;
  }
  dc.SetTextColor(ColourOf(set, selected ? kSelectedCaptionSelected : kSelectedCaption));
  dc.DrawText(EntryName(*chosen), caption, flags);
}

}  // namespace

HRESULT PluginTamsel::PaintPlugin(const HomeEvent& event) {
  if (!tabSet_ || !event.dc) return S_OK;
  DeviceContext& dc = *event.dc;
  const Rect rect = Rect::From(event.rect);
  const bool selected = event.selected != 0;
  const int32_t borderWidth = params_->block.bBorderWidth;
  if (borderWidth >= 1 && IsBottomSlice()) {
    Fill(dc, {rect.left, rect.bottom - borderWidth, rect.right, rect.bottom},
         params_->borderColor.value);
  }
  dc.SetBkMode(platform::graphics::BkMode::Transparent);
  switch (GetRole()) {
    case PluginRole::TabStrip:
      PaintTabStrip(dc, rect, selected);
      break;
    case PluginRole::Row:
      PaintRow(dc, rect, selected);
      break;
    case PluginRole::None:
      break;
  }
  return S_OK;
}

// The tab strip letters its captions in the host's font as the parameters adjust it. The font is
// made again only when that gives another description: making one costs more than lettering.
void PluginTamsel::PaintTabStrip(DeviceContext& dc, const Rect& rect, bool selected) {
  FontDescription description = dc.GetCurrentFont();
  if (!params_->fontFace.empty()) description.face = params_->fontFace.substr(0, kMaxFaceLength);
  if (params_->block.fontSize != 0) description.height = ScaleFontSize(params_->block.fontSize);
  description.weight = params_->IsBold() ? platform::graphics::kWeightBold : 0;
  if (!tabFont_ || !(tabFont_->Description() == description)) {
    tabFont_ = std::make_unique<Font>(std::move(description));
  }
  const Font& previous = dc.SelectFont(*tabFont_);
  DrawTabStrip(dc, rect, selected);
  dc.SelectFont(previous);
}

// The rows use the shared interface font, which outlives the paint.
void PluginTamsel::PaintRow(DeviceContext& dc, const Rect& rect, bool selected) {
  const Font& previous = dc.SelectFont(GetUiFont(params_->IsBold()));
  DrawRow(dc, rect, selected);
  dc.SelectFont(previous);
}

void PluginTamsel::DrawTabStrip(DeviceContext& dc, const Rect& rect, bool selected) {
  CTabSet& set = *tabSet_;
  const int32_t gap = HomeData()->tabGap;
  const int32_t left = rect.left + params_->block.paddingLeft;
  const int32_t right = rect.right - params_->block.paddingRight;
  const int32_t top = rect.top + params_->block.paddingTop;
  TabStrip strip;
  MeasureTabs(dc, set, gap, strip);
  ScrollToCurrent(set, strip, right - left);
  for (int32_t i = 0, start = 0; i < strip.count; start += strip.extents[i].width + gap, ++i) {
    const int32_t x = left + start - set.tabScroll;
    const Rect tab{x, top, x + strip.extents[i].width, top + strip.extents[i].height};
    if (tab.right > left && tab.left < right) DrawTab(dc, set, i, tab, selected);
  }
}

void PluginTamsel::DrawRow(DeviceContext& dc, const Rect& rect, bool selected) {
  CTab* group = GetSliceGroup();
  if (!group) return;
  CTabSet& set = *tabSet_;
  const int32_t y = rect.top + params_->block.paddingTop;
  if (group->kind == kTabRecent) {
    PaintHostedRow(dc, rect, selected);
    return;
  }
  if (group->kind != kTabShortcut) return;

  const bool tabset = set.settings.mode == kModeTabset;
  const int32_t index = params_->block.index;
  // A row slot beyond the rows in use is an empty place in the band.
  if (tabset && index > set.rowsUsed) return;
  const bool lastRow = !tabset || index == set.rowsUsed;
  const int32_t base = tabset ? (index - 1) * set.iconsPerRow : 0;
  int32_t col = tabset ? group->column : set.listColumn;
  const RowWindow window = lastRow ? SettleLastRow(set, *group, index, base, col, selected)
                                   : SettleFullRow(set, *group, base, col, selected);
  if (selected) {
    (tabset ? group->column : set.listColumn) = col;
    set.selectionRow = index;
  }
  DrawRowIcons(dc, rect, y, *group, window, selected);
  if (lastRow) DrawRowCaption(dc, rect, y, *group, selected);
}

// The hosted plugin draws a recently-used-programs row in the area of the icons.
void PluginTamsel::PaintHostedRow(DeviceContext& dc, const Rect& rect, bool selected) {
  const CTabSet& set = *tabSet_;
  const int32_t y = rect.top + params_->block.paddingTop;
  HomeEvent paint{};
  paint.kind = kEventPaint;
  paint.dc = &dc;
  paint.selected = selected ? 1 : 0;
  paint.rect = {rect.left + set.rowMargin - 1, y - 1, rect.right - set.rowMargin,
                y + IconSizeOf(set)};
  PassToHosted(paint);
}

}  // namespace ts
