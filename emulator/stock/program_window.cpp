/*
 * Keeps at most one program window open and ties the program's state to that window's lifetime.
 * Opening first tries to bring the existing window forward; otherwise the title, command line and
 * view are gathered, the window is created and the state is handed to its data slot. From then on
 * the window procedure reaches the state through that slot: it paints the title bar, lets the view
 * paint the work area, offers keys to the view, and frees the state on destruction.
 */
#include "emulator/stock/program_window.h"

#include <memory>
#include <string>

#include "emulator/stock/program_resources.h"
#include "emulator/stock/program_view.h"
#include "platform/system.h"
#include "platform/windows.h"

namespace tsstock {

namespace {

using platform::graphics::DeviceContext;
using platform::graphics::Rect;
using platform::graphics::Rgb;
namespace windows = platform::windows;

constexpr COLORREF kTitleBarColour = Rgb(0x12, 0x2A, 0x6B);
constexpr COLORREF kTitleColour = Rgb(0xFF, 0xFF, 0xFF);
constexpr COLORREF kBodyColour = Rgb(0xFF, 0xFF, 0xFF);
constexpr int32_t kTitlePadding = 4;
constexpr int32_t kTitleFontHeight = 16;

// The view must not be null once the window holds the state: painting and keys use it without a
// check.
struct ProgramState {
  std::u16string title;
  std::u16string commandLine;
  std::unique_ptr<ProgramView> view;
};

// The program's one window while it is open: a program started again comes back to it.
windows::Window* openWindow = nullptr;

// Null until OpenProgramWindow has stored the state, and again after WM_DESTROY, so callers test
// it.
ProgramState* StateOf(windows::Window* window) {
  return reinterpret_cast<ProgramState*>(windows::GetWindowData(window));
}

void PaintTitleBar(DeviceContext& dc, const Rect& bar, const std::u16string& title) {
  dc.FillSolid(bar, kTitleBarColour);
  const platform::graphics::Font font(
      {dc.GetCurrentFont().face, kTitleFontHeight, platform::graphics::kWeightBold});
  // The old font goes back before the function ends, because the bold one is a local that dies
  // with it.
  const platform::graphics::Font& previous = dc.SelectFont(font);
  dc.SetBkMode(platform::graphics::BkMode::Transparent);
  dc.SetTextColor(kTitleColour);
  Rect text = bar;
  text.Inflate(-kTitlePadding, 0);
  dc.DrawText(title, text,
              platform::graphics::DT_LEFT | platform::graphics::DT_SINGLELINE |
                  platform::graphics::DT_VCENTER | platform::graphics::DT_NOPREFIX |
                  platform::graphics::DT_END_ELLIPSIS);
  dc.SelectFont(previous);
}

void Paint(windows::Window* window, DeviceContext& dc, ProgramState& state) {
  const Rect screen = windows::GetWindowRect(window);
  const Rect work = windows::GetWorkArea();
  // The bar fills what lies above the work area: with a screen top of 0 and a work top of 26 it is
  // 26 pixels high.
  PaintTitleBar(dc, {screen.left, screen.top, screen.right, work.top}, state.title);
  dc.FillSolid(work, kBodyColour);
  state.view->Paint(dc, work);
}

// The state lives in the window's data from its creation to its WM_DESTROY.
intptr_t ProgramWindowProc(windows::Window* window, uint32_t message, uintptr_t wParam,
                           intptr_t lParam) {
  ProgramState* state = StateOf(window);
  switch (message) {
    case windows::WM_PAINT:
      if (state) Paint(window, *reinterpret_cast<DeviceContext*>(wParam), *state);
      return 0;
    case windows::WM_KEYDOWN:
      if (wParam == windows::VK_TBACK) {
        // Destroying the window leads to the WM_DESTROY case, which frees the state, so state must
        // not be used after this call.
        windows::DestroyWindow(window);
      } else if (state && state->view->Key(static_cast<uint16_t>(wParam))) {
        windows::InvalidateWindow(window);
      }
      return 0;
    case windows::WM_COMMAND:
      if (windows::CommandId(wParam) == IDM_DONE) windows::DestroyWindow(window);
      return 0;
    case windows::WM_DESTROY: {
      const std::unique_ptr<ProgramState> owned(state);
      // The slot is emptied before owned deletes the state at the end of this case, so a later
      // message finds null rather than a dangling pointer.
      windows::SetWindowData(window, 0);
      if (window == openWindow) openWindow = nullptr;
      return 0;
    }
    default:
      return windows::DefWindowProc(window, message, wParam, lParam);
  }
}

// Started again, the program shows what it showed when Home left it; given another document, it
// shows that one in the same window.
bool ReopenProgramWindow(platform::modules::Module* self, std::u16string_view commandLine) {
  ProgramState* state = StateOf(openWindow);
  if (!state) return false;
  // An empty or unchanged command line keeps the present view, with whatever state it holds.
  if (!commandLine.empty() && state->commandLine != commandLine) {
    state->commandLine = commandLine;
    state->view = CreateProgramView(self, commandLine, windows::GetWorkArea());
  }
  windows::SetForegroundWindow(openWindow);
  return true;
}

}  // namespace

bool OpenProgramWindow(platform::modules::Module* self, std::u16string_view commandLine) {
  if (ReopenProgramWindow(self, commandLine)) return true;
  auto state = std::make_unique<ProgramState>();
  state->title = platform::modules::LoadString(self, IDS_PROGRAM_NAME);
  state->commandLine = commandLine;
  state->view = CreateProgramView(self, commandLine, windows::GetWorkArea());
  const Rect screen{0, 0, platform::system::GetMetric(platform::system::Metric::ScreenWidth),
                    platform::system::GetMetric(platform::system::Metric::ScreenHeight)};
  windows::Window* window = windows::CreateTopLevelWindow(windows::WindowKind::Program,
                                                          state->title, screen, ProgramWindowProc);
  if (!window) return false;
  // Ownership passes to the window only once it exists; on the failure above, the unique_ptr still
  // frees the state.
  windows::SetWindowData(window, reinterpret_cast<intptr_t>(state.release()));
  windows::CreateMenuBar(window, self, IDR_PROGRAM_SOFTKEYS);
  openWindow = window;
  return true;
}

}  // namespace tsstock
