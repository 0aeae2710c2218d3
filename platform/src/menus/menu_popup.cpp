// The popup of a soft key: the menu's items numbered from 1, above the soft key that opened it.
// Up and down move over the items that can be picked (separators and greyed items are passed
// over); action, Select (the left soft key) or an item's number picks; Back or Cancel (the right
// soft key) closes it. A menu with nothing to pick has no Select.
#include "menus/menu_popup.h"

#include <algorithm>

#include "platform/host/menu_resources.h"
#include "platform/host/windows.h"
#include "windows/window_chrome.h"

namespace platform::windows {

namespace {

constexpr int kPadding = 4;
constexpr int kSeparatorHeight = 5;
constexpr std::u16string_view kSelectLabel = u"Select";
constexpr std::u16string_view kCancelLabel = u"Cancel";
// The commands of the popup's own soft keys; they never reach the popup's owner.
constexpr uint16_t kSelectCommand = 1;
constexpr uint16_t kCancelCommand = 2;

struct MenuPopupState : WindowExtra {
  // Borrowed from the caller of TrackSoftKeyMenu, so the menu has to outlive the popup.
  Menu* menu = nullptr;
  // Index into menu->items with separators counted, or -1 when nothing can be picked.
  int highlighted = -1;
  bool ended = false;
  // The picked item's command id. 0 means closed without a pick, so an item whose id is 0 cannot
  // be told from a cancel.
  uint32_t chosen = 0;
};

// An item that leads to a further popup cannot be picked either, since nothing here opens a nested
// one.
bool CanPick(const MenuItem& item) { return !item.separator && !item.grayed && !item.popup; }

// Items are numbered in order, separators left out.
int NumberOf(const Menu& menu, size_t index) {
  // For the items Open, separator, Close, index 2 gives 2. A separator would get the number of the
  // item before it, so PickNumber skips separators before it compares.
  int number = 0;
  for (size_t i = 0; i <= index; ++i) number += menu.items[i].separator ? 0 : 1;
  return number;
}

std::u16string NumberText(int number) {
  // Number keys pick only 1 to 9, so from the tenth item on no number is shown.
  return number <= 9 ? std::u16string(1, static_cast<char16_t>(u'0' + number)) : u"";
}

int FirstPickable(const Menu& menu) {
  for (size_t i = 0; i < menu.items.size(); ++i) {
    if (CanPick(menu.items[i])) return static_cast<int>(i);
  }
  return -1;
}

// The next item that can be picked in that direction, round the ends.
int Step(const Menu& menu, int from, int step) {
  const int count = static_cast<int>(menu.items.size());
  // The last round, i == count, comes back to the starting item, so a lone pickable item keeps the
  // highlight.
  for (int i = 1; i <= count; ++i) {
    // In C++ the remainder of a negative number is negative, hence the added count and the second
    // %. Going up from 0 among 4 items: -1 % 4 is -1, plus 4 is 3, the last item.
    const int candidate = ((from + step * i) % count + count) % count;
    if (CanPick(menu.items[candidate])) return candidate;
  }
  return from;
}

// Only hides the popup and records the result. The window is destroyed by TrackSoftKeyMenu once
// its loop sees ended, so the state stays valid for the handlers still running.
void Close(Window* popup, MenuPopupState& state, uint32_t chosen) {
  state.ended = true;
  state.chosen = chosen;
  Lookup(popup)->visible = false;
  InvalidateWindow(popup);
}

void PickNumber(Window* popup, MenuPopupState& state, int number) {
  const Menu& menu = *state.menu;
  for (size_t i = 0; i < menu.items.size(); ++i) {
    if (!menu.items[i].separator && NumberOf(menu, i) == number) {
      // A greyed item keeps its number, but its key does nothing.
      if (CanPick(menu.items[i])) Close(popup, state, menu.items[i].id);
      return;
    }
  }
}

void PickHighlighted(Window* popup, MenuPopupState& state) {
  // FirstPickable and Step move the highlight only to items that can be picked, so the id is used
  // without another check.
  if (state.highlighted >= 0) Close(popup, state, state.menu->items[state.highlighted].id);
}

void OnKey(Window* popup, MenuPopupState& state, uint16_t key) {
  switch (key) {
    case VK_UP:
    case VK_DOWN:
      if (state.highlighted >= 0) {
        state.highlighted = Step(*state.menu, state.highlighted, key == VK_DOWN ? 1 : -1);
        InvalidateWindow(popup);
      }
      return;
    case VK_TACTION:
      PickHighlighted(popup, state);
      return;
    case VK_TBACK:
      Close(popup, state, 0);
      return;
  }
  if (key >= '1' && key <= '9') PickNumber(popup, state, key - '0');
}

// The popup owns its soft-key bar, so the bar's presses arrive here as WM_COMMAND.
void OnSoftKey(Window* popup, MenuPopupState& state, uint16_t command) {
  if (command == kSelectCommand) PickHighlighted(popup, state);
  if (command == kCancelCommand) Close(popup, state, 0);
}

// PopupRect adds up these heights and Paint advances by them, so both must use this function for
// the rows to fit the window.
int ItemHeight(const MenuItem& item) {
  return item.separator ? kSeparatorHeight : chrome::LineHeight(chrome::BarFont(false)) + 4;
}

int NumberWidth() { return chrome::TextWidth(chrome::BarFont(false), u"9") + 2 * kPadding; }

Rect PopupRect(const Menu& menu, bool rightSoftKey) {
  const Rect work = GetWorkArea();
  int width = 0;
  // One pixel each for the top and bottom lines of the frame; Paint starts the first row one pixel
  // down to match.
  int height = 2;
  for (const MenuItem& item : menu.items) {
    width = std::max(width, chrome::TextWidth(chrome::BarFont(false), item.text));
    height += ItemHeight(item);
  }
  width = std::min(work.Width(), width + NumberWidth() + 2 * kPadding + 2);
  // The popup grows upward from the bottom of the work area and stops at its top: with a work area
  // from 0 to 300 and a height of 82, top is 218.
  const int top = std::max(work.top, work.bottom - height);
  const int left = rightSoftKey ? work.right - width : work.left;
  return {left, top, left + width, work.bottom};
}

void PaintItem(graphics::DeviceContext& dc, const Menu& menu, size_t index, const Rect& row,
               bool highlighted) {
  const MenuItem& item = menu.items[index];
  if (item.separator) {
    const int middle = row.top + row.Height() / 2;
    dc.FillSolid({row.left + kPadding, middle, row.right - kPadding, middle + 1}, chrome::kBorder);
    return;
  }
  if (highlighted) dc.FillSolid(row, chrome::Highlight());
  const COLORREF colour = highlighted   ? chrome::kHighlightText
                          : item.grayed ? chrome::kGreyText
                                        : chrome::kText;
  const uint32_t flags = graphics::DT_SINGLELINE | graphics::DT_VCENTER | graphics::DT_NOPREFIX;
  const graphics::Font& font = chrome::BarFont(false);
  chrome::DrawLabel(dc, NumberText(NumberOf(menu, index)),
                    {row.left + kPadding, row.top, row.right, row.bottom}, colour, font, flags);
  chrome::DrawLabel(dc, item.text, {row.left + NumberWidth(), row.top, row.right, row.bottom},
                    colour, font, flags);
}

void Paint(Window* popup, const MenuPopupState& state, graphics::DeviceContext& dc) {
  const Rect rect = GetWindowRect(popup);
  dc.FillSolid(rect, chrome::kBody);
  chrome::DrawFrame(dc, rect, chrome::kBand);
  int y = rect.top + 1;
  for (size_t i = 0; i < state.menu->items.size(); ++i) {
    const int height = ItemHeight(state.menu->items[i]);
    // Rows are inset by a pixel at each side so that the highlight does not paint over the frame
    // drawn before them.
    PaintItem(dc, *state.menu, i, {rect.left + 1, y, rect.right - 1, y + height},
              static_cast<int>(i) == state.highlighted);
    y += height;
  }
}

intptr_t MenuPopupProc(Window* popup, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // There is no state until TrackSoftKeyMenu attaches it after creating the window; messages
  // before that get the default handling.
  MenuPopupState* state = StateOf<MenuPopupState>(popup);
  if (state && message == WM_KEYDOWN) {
    OnKey(popup, *state, static_cast<uint16_t>(wParam));
    return 0;
  }
  if (state && message == WM_COMMAND) {
    OnSoftKey(popup, *state, static_cast<uint16_t>(CommandId(wParam)));
    return 0;
  }
  if (state && message == WM_PAINT) {
    Paint(popup, *state, *reinterpret_cast<graphics::DeviceContext*>(wParam));
    return 0;
  }
  return DefWindowProc(popup, message, wParam, lParam);
}

}  // namespace

uint32_t TrackSoftKeyMenu(Window* owner, Menu* menu, bool rightSoftKey, std::u16string_view title) {
  Window* popup = CreateTopLevelWindow(WindowKind::Menu, title, PopupRect(*menu, rightSoftKey),
                                       MenuPopupProc, owner);
  WindowObject* window = Lookup(popup);
  if (!window) return 0;
  auto state = std::make_unique<MenuPopupState>();
  state->menu = menu;
  state->highlighted = FirstPickable(*menu);
  // The window takes ownership of the state below, so this pointer is good only while the popup
  // exists.
  MenuPopupState* tracked = state.get();
  const bool canPick = state->highlighted >= 0;
  window->extra = std::move(state);
  // With nothing to pick, the empty label makes CreateSoftKeyBar disable the left key but keep its
  // place, so Cancel stays on soft key 2.
  CreateSoftKeyBar(popup, {canPick ? std::u16string(kSelectLabel) : u"", kSelectCommand},
                   {std::u16string(kCancelLabel), kCancelCommand});
  const bool finished =
      RunModalLoop([popup, tracked] { return !IsWindow(popup) || tracked->ended; });
  // The result is read before DestroyWindow releases the state. A loop that did not finish, or a
  // popup already gone, counts as no choice.
  const uint32_t chosen = finished && IsWindow(popup) ? tracked->chosen : 0;
  DestroyWindow(popup);
  return chosen;
}

std::vector<MenuItemState> MenuPopupItems(Window* popup) {
  std::vector<MenuItemState> items;
  const MenuPopupState* state = StateOf<MenuPopupState>(popup);
  if (!state) return items;
  for (size_t i = 0; i < state->menu->items.size(); ++i) {
    const MenuItem& item = state->menu->items[i];
    // Separators are listed too, so positions match the menu's own indices.
    items.push_back({item.id, item.text, item.separator, CanPick(item),
                     static_cast<int>(i) == state->highlighted, u""});
  }
  return items;
}

}  // namespace platform::windows
