// Frames: every visible top-level window painted from the bottom to the front, each window
// before its children, then the bars, then the wait cursor over everything.
#include "platform/host/windows.h"
#include "windows/window_chrome.h"

namespace platform::windows {

namespace {

using graphics::DeviceContext;

struct PaintState {
  // Set from the start, so that the first frame is painted before anything has been invalidated.
  bool pending = true;
  bool cursorShown = false;  // in the last frame
};

PaintState& Paint() {
  static PaintState state;
  return state;
}

// The clip narrows on the way down: a child shows only where its rectangle lies within what its
// parent shows. A window that is hidden or clipped away entirely takes its whole subtree with it.
void PaintTree(Window* window, DeviceContext& dc, const Rect& within) {
  const WindowObject* object = Lookup(window);
  if (!object || !object->visible) return;
  const Rect visible = graphics::Intersect(GetWindowRect(window), within);
  if (visible.IsEmpty()) return;
  dc.SetClipRect(visible);
  SendMessage(window, WM_PAINT, reinterpret_cast<uintptr_t>(&dc), 0);
  for (Window* child : GetChildren(window)) PaintTree(child, dc, visible);
}

void PaintTopLevel(const WindowObject& top, DeviceContext& dc) {
  const Rect screen{0, 0, dc.Width(), dc.Height()};
  const WindowKind kind = top.kind;
  Window* handle = top.handle;
  Window* bar = HandleOf(top.menuBar.get());
  if (kind == WindowKind::Dialog || kind == WindowKind::MessageBox) {
    chrome::PaintTitleBar(dc, top.text);
  }
  PaintTree(handle, dc, screen);
  // The home screen letters its own keys; any other window without a bar shows a bare one, since
  // its soft keys do nothing.
  if (bar) {
    PaintTree(bar, dc, screen);
  } else if (kind != WindowKind::Home) {
    chrome::PaintSoftKeyBar(dc, {});
  }
}

// A small hourglass in the middle of the screen.
void PaintWaitCursor(DeviceContext& dc) {
  constexpr int kWidth = 18;
  constexpr int kHeight = 24;
  const int left = (dc.Width() - kWidth) / 2;
  const int top = (dc.Height() - kHeight) / 2;
  dc.SetClipRect(std::nullopt);
  dc.FillSolid({left, top, left + kWidth, top + kHeight}, chrome::kBody);
  chrome::DrawFrame(dc, {left, top, left + kWidth, top + kHeight}, chrome::kText);
  dc.FillSolid({left + 3, top + 3, left + kWidth - 3, top + 5}, chrome::kText);
  dc.FillSolid({left + 3, top + kHeight - 5, left + kWidth - 3, top + kHeight - 3}, chrome::kText);
  // The sand: narrowing towards the waist, widening below it.
  for (int row = 0; row < 7; ++row) {
    // Row 0 has inset 4 and width 10, row 4 inset 8 and width 2; row 5 would have width 0 and ends
    // the loop.
    const int inset = 4 + row;
    const int width = kWidth - 2 * inset;
    if (width <= 0) break;
    dc.FillSolid({left + inset, top + 5 + row, left + inset + width, top + 6 + row},
                 chrome::Highlight());
    dc.FillSolid(
        {left + inset, top + kHeight - 6 - row, left + inset + width, top + kHeight - 5 - row},
        chrome::Highlight());
  }
}

}  // namespace

// The window is not looked at: one mark repaints the whole screen, so nullptr serves as well, as
// when a window has just been destroyed.
void InvalidateWindow(Window*) { Paint().pending = true; }

// The cursor is compared with the last frame, so showing or hiding it asks for a frame without any
// window being invalidated.
bool NeedsPaint() { return Paint().pending || Paint().cursorShown != ui::IsWaitCursorShown(); }

void PaintScreen(DeviceContext& dc) {
  dc.ClearFrameLog();
  for (Window* top : GetTopLevelWindows()) {
    const WindowObject* window = Lookup(top);
    if (window && window->visible) PaintTopLevel(*window, dc);
  }
  const bool cursor = ui::IsWaitCursorShown();
  if (cursor) PaintWaitCursor(dc);
  dc.SetClipRect(std::nullopt);
  // Cleared after the painting, so that an invalidation made by a paint procedure does not ask for
  // another frame.
  Paint() = {false, cursor};
}

}  // namespace platform::windows
