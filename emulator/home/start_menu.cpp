/*
 * Runs a full-screen list of shortcuts and folders on a stack of levels, of which the last is the
 * one shown. Open builds the first level and the window; the window procedure then turns keys,
 * soft-key commands, painting and menu queries into calls on the object stored in the window's
 * data. Entering a folder pushes a level and going back pops one, and both end in Shown, which
 * brings title, soft keys and picture into line with the new last level. Closing empties the
 * stack, so the handlers that read the current level need an open menu.
 */
#include "emulator/home/start_menu.h"

#include <algorithm>

#include "emulator/home/home_palette.h"
#include "platform/host/device.h"
#include "platform/shell.h"
#include "platform/system.h"

namespace tsemu {

namespace {

namespace windows = platform::windows;
namespace graphics = platform::graphics;
using graphics::Rect;
using graphics::Rgb;

constexpr std::u16string_view kStartTitle = u"Start";
constexpr std::u16string_view kSelectLabel = u"Select";
constexpr std::u16string_view kBackLabel = u"Back";
constexpr std::u16string_view kEmptyFolder = u"This folder is empty.";
constexpr uint16_t kSelectCommand = 1;
constexpr uint16_t kBackCommand = 2;
constexpr int kNumberedEntries = 9;

constexpr COLORREF kTitleBarColour = Rgb(0x12, 0x2A, 0x6B);
constexpr COLORREF kTitleColour = Rgb(0xFF, 0xFF, 0xFF);
constexpr COLORREF kBodyColour = Rgb(0xFF, 0xFF, 0xFF);
constexpr COLORREF kTextColour = Rgb(0x00, 0x00, 0x00);
constexpr COLORREF kGreyTextColour = Rgb(0x80, 0x80, 0x80);
constexpr COLORREF kScrollMarkColour = Rgb(0x80, 0x80, 0x80);
constexpr COLORREF kFallbackHighlight = Rgb(0x3A, 0x6E, 0xA5);
constexpr int kPadding = 4;
constexpr int kScrollMarkWidth = 3;
constexpr uint32_t kLineFlags =
    graphics::DT_SINGLELINE | graphics::DT_VCENTER | graphics::DT_NOPREFIX;

StartMenu* MenuOf(windows::Window* window) {
  return reinterpret_cast<StartMenu*>(windows::GetWindowData(window));
}

// The device's highlight, as its own menus show the selection.
COLORREF Highlight() {
  // A configured text that does not parse as a colour gives the fallback.
  return ParseHexColour(platform::device::Current().homeHighlight).value_or(kFallbackHighlight);
}

// The menu's faces are the bars' own: smaller on the smallest screens.
graphics::FontDescription MenuFont(bool bold) {
  const int width = platform::system::GetMetric(platform::system::Metric::ScreenWidth);
  return {u"Tahoma", width >= 240 ? 16 : 14, bold ? graphics::kWeightBold : 0};
}

// The index counts from 0: index 0 gives "1", index 8 gives "9", and from index 9 on the text is
// empty.
std::u16string NumberText(int index) {
  if (index >= kNumberedEntries) return {};
  return std::u16string(1, static_cast<char16_t>(u'1' + index));
}

// Selects the earlier font again before returning, so a call leaves the context's font as it found
// it; the text colour and background mode stay changed.
void DrawLine(graphics::DeviceContext& dc, std::u16string_view text, const Rect& rect,
              COLORREF colour, const graphics::Font& font) {
  const graphics::Font& previous = dc.SelectFont(font);
  dc.SetTextColor(colour);
  dc.SetBkMode(graphics::BkMode::Transparent);
  dc.DrawText(text, rect, kLineFlags | graphics::DT_END_ELLIPSIS);
  dc.SelectFont(previous);
}

}  // namespace

// The window's data holds a bare pointer to this object, so the window has to go before the object
// does.
StartMenu::~StartMenu() { Close(); }

bool StartMenu::IsOpen() const { return window_ && windows::IsWindow(window_); }

void StartMenu::Open() {
  if (IsOpen()) return;
  std::u16string programs;
  std::vector<StartMenuEntry> entries;
  // Without a Programs folder the menu still opens, with an empty top level.
  if (platform::system::GetSpecialFolder(platform::system::kCsidlPrograms, programs)) {
    entries = ListStartMenuFolder(programs);
  }
  // The level and both fonts are in place before the window exists, because painting and row
  // measuring read them.
  levels_ = {Level{std::u16string(kStartTitle), std::move(entries)}};
  font_ = std::make_unique<graphics::Font>(MenuFont(false));
  titleFont_ = std::make_unique<graphics::Font>(MenuFont(true));
  const Rect work = windows::GetWorkArea();
  // The window starts at the screen's top left, not the work area's, so it also covers the strip
  // above the work area, where Paint draws the title.
  window_ = windows::CreateTopLevelWindow(windows::WindowKind::Menu, kStartTitle,
                                          {0, 0, work.right, work.bottom}, Proc);
  windows::SetWindowData(window_, reinterpret_cast<intptr_t>(this));
  Shown();
}

intptr_t StartMenu::Proc(windows::Window* window, uint32_t message, uintptr_t wParam,
                         intptr_t lParam) {
  StartMenu* menu = MenuOf(window);
  // Messages that come before Open has stored the menu's pointer get the default handling.
  if (!menu) return windows::DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case windows::WM_KEYDOWN:
      menu->OnKey(static_cast<uint16_t>(wParam));
      return 0;
    case windows::WM_COMMAND:
      menu->OnCommand(windows::CommandId(wParam));
      return 0;
    // Paint and menu queries carry pointers in their parameters: the device context to draw on,
    // and the caller's list, which is filled in place.
    case windows::WM_PAINT:
      menu->Paint(*reinterpret_cast<graphics::DeviceContext*>(wParam));
      return 0;
    case windows::WM_GETMENUITEMS:
      menu->Describe(*reinterpret_cast<std::vector<windows::MenuItemState>*>(lParam));
      return 1;
    case windows::WM_DESTROY:
      // Ending every program closes the menu too; it must not be closed twice.
      menu->window_ = nullptr;
      // The default procedure still gets to see the destruction.
      break;
  }
  return windows::DefWindowProc(window, message, wParam, lParam);
}

void StartMenu::OnKey(uint16_t key) {
  switch (key) {
    case windows::VK_UP:
      Move(-1);
      return;
    case windows::VK_DOWN:
      Move(1);
      return;
    case windows::VK_TACTION:
      Pick(Current().selected);
      return;
    case windows::VK_TBACK:
      GoBack();
      return;
  }
  // Key '1' picks index 0 and key '9' index 8; Pick ignores a digit past the end of the list.
  if (key >= '1' && key < '1' + kNumberedEntries) Pick(key - '1');
}

void StartMenu::OnCommand(int command) {
  if (command == kSelectCommand) Pick(Current().selected);
  if (command == kBackCommand) GoBack();
}

// Round the ends, as the phone's menus go; the list scrolls to keep the selection in view.
void StartMenu::Move(int step) {
  Level& level = Current();
  const int count = static_cast<int>(level.entries.size());
  // An empty folder would otherwise mean a division by zero in the next step.
  if (count == 0) return;
  // Adding count before the second remainder keeps the result from going negative: with 5 entries,
  // up from 0 gives (-1 + 5) % 5 = 4, and down from 4 gives 0.
  level.selected = ((level.selected + step) % count + count) % count;
  const int rows = RowsShown();
  // Scrolls no further than needed: with 10 rows and entry 12 selected, a top of 0 becomes 3,
  // while a top of 5 stays. RowsShown is at least 1, so the lower bound never passes the upper
  // one.
  level.top = std::clamp(level.top, level.selected - rows + 1, level.selected);
  windows::InvalidateWindow(window_);
}

void StartMenu::Pick(int index) {
  const Level& level = Current();
  // In an empty folder the selection is 0, which fails this check, so the action key does nothing
  // there.
  if (index < 0 || index >= static_cast<int>(level.entries.size())) return;
  // A copy, because Close clears the levels that own the entry while its path is still needed for
  // the launch.
  const StartMenuEntry entry = level.entries[static_cast<size_t>(index)];
  if (entry.folder) return Enter(entry);
  // The menu goes first: the program's window comes up over the home screen, and a program with a
  // loop of its own takes the next keys while this call is still running.
  Close();
  platform::shell::Execute(u"Open", entry.path, u"");
}

// The new level starts with its first entry selected; the one beneath keeps its selection and
// scroll position for the way back.
void StartMenu::Enter(const StartMenuEntry& folder) {
  levels_.push_back(Level{folder.name, ListStartMenuFolder(folder.path)});
  Shown();
}

void StartMenu::GoBack() {
  // The top level is never popped on its own: the menu closes instead, so an open menu always has
  // a current level.
  if (levels_.size() <= 1) return Close();
  levels_.pop_back();
  Shown();
}

// The title and the soft keys follow the level shown: an empty folder has nothing to select.
void StartMenu::Shown() {
  windows::SetWindowText(window_, Current().title);
  const bool empty = Current().entries.empty();
  windows::CreateSoftKeyBar(
      window_, {empty ? std::u16string() : std::u16string(kSelectLabel), kSelectCommand},
      {std::u16string(kBackLabel), kBackCommand});
  windows::InvalidateWindow(window_);
}

// Also works on a menu that never opened or whose window is already gone: the destroy step is
// skipped and the rest only resets state.
void StartMenu::Close() {
  if (IsOpen()) windows::DestroyWindow(window_);
  window_ = nullptr;
  levels_.clear();
}

// The taller of icon and text decides: a 16-pixel icon beside a 14-pixel font gives 16 + 4 = 20.
// It reads font_, so it needs Open to have run.
int StartMenu::RowHeight() const {
  const int icon = platform::shell::SystemImageList(platform::shell::IconSize::Small).IconSize();
  return std::max(icon, font_->Description().height) + kPadding;
}

// Counts whole rows only: a work area 190 high with rows of 20 shows 9. Even a tiny work area
// counts as one row, which Move's clamp relies on.
int StartMenu::RowsShown() const {
  return std::max(1, windows::GetWorkArea().Height() / RowHeight());
}

void StartMenu::Paint(graphics::DeviceContext& dc) {
  const Rect screen = windows::GetWindowRect(window_);
  const Rect work = windows::GetWorkArea();
  const Rect titleBar{screen.left, screen.top, screen.right, work.top};
  dc.FillSolid(titleBar, kTitleBarColour);
  DrawLine(dc, Current().title,
           {titleBar.left + kPadding, titleBar.top, titleBar.right - kPadding, titleBar.bottom},
           kTitleColour, *titleFont_);
  dc.FillSolid(work, kBodyColour);
  const Level& level = Current();
  if (level.entries.empty()) {
    DrawLine(dc, kEmptyFolder, {work.left + kPadding, work.top, work.right, work.top + RowHeight()},
             kGreyTextColour, *font_);
    return;
  }
  const int count = static_cast<int>(level.entries.size());
  const int rows = RowsShown();
  for (int row = 0; row < rows && level.top + row < count; ++row) {
    const int top = work.top + row * RowHeight();
    PaintEntry(dc, level.top + row, {work.left, top, work.right, top + RowHeight()});
  }
  if (count > rows) {
    // The mark's length is the share of the list in view, and its offset runs from 0 to the free
    // space. With 200 pixels, 10 rows and 40 entries it is 50 long; at top 30, the last scroll
    // position, its offset is 150 * 30 / 30 = 150, which ends exactly at the bottom. The divisor
    // is above zero because count exceeds rows here.
    const int length = std::max(4, work.Height() * rows / count);
    const int top = work.top + (work.Height() - length) * level.top / (count - rows);
    dc.FillSolid({work.right - kScrollMarkWidth, top, work.right, top + length}, kScrollMarkColour);
  }
}

// The number key that starts the entry, its icon, its name.
void StartMenu::PaintEntry(graphics::DeviceContext& dc, int index, const Rect& row) {
  const StartMenuEntry& entry = Current().entries[static_cast<size_t>(index)];
  const bool selected = index == Current().selected;
  if (selected) dc.FillSolid(row, Highlight());
  const COLORREF colour = selected ? kTitleColour : kTextColour;
  // The number column is as wide on rows without a number, so icons and names line up down the
  // whole list.
  const int numberWidth = dc.GetTextExtent(u"9").width + 2 * kPadding;
  DrawLine(dc, NumberText(index),
           {row.left + kPadding, row.top, row.left + numberWidth, row.bottom}, colour, *font_);
  int x = row.left + numberWidth;
  // An entry without an icon has its name start where the icon would have been.
  if (entry.icon.imageList) {
    const int size = entry.icon.imageList->IconSize();
    dc.DrawImageListImage(*entry.icon.imageList, entry.icon.index, x,
                          row.top + (row.Height() - size) / 2);
    x += size + kPadding;
  }
  // The name stops short of the scroll mark's column even when no mark is drawn.
  DrawLine(dc, entry.name, {x, row.top, row.right - kScrollMarkWidth - 1, row.bottom}, colour,
           *font_);
}

// Reports every entry of the current level, not just the rows in view, with ids counted from 1.
void StartMenu::Describe(std::vector<windows::MenuItemState>& items) const {
  const Level& level = Current();
  for (size_t i = 0; i < level.entries.size(); ++i) {
    const StartMenuEntry& entry = level.entries[i];
    windows::MenuItemState item;
    item.id = static_cast<uint32_t>(i + 1);
    item.text = entry.name;
    item.enabled = true;
    item.highlighted = static_cast<int>(i) == level.selected;
    if (const platform::icons::Icon* icon =
            entry.icon.imageList ? entry.icon.imageList->Get(entry.icon.index) : nullptr) {
      item.icon = icon->Source();
    }
    items.push_back(std::move(item));
  }
}

}  // namespace tsemu
