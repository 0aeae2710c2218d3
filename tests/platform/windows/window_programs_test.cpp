// Programs of the window system: whose windows are whose, and ending one program's modal
// windows from outside them.
#include <gtest/gtest.h>

#include "platform/host/windows.h"
#include "window_editor_dialog.h"
#include "window_fixture.h"

namespace wintest {
namespace {

constexpr windows::ProgramId kProgram = 7;
constexpr windows::ProgramId kOther = 8;

class WindowProgramsTest : public WindowTest {};

TEST_F(WindowProgramsTest, AWindowBelongsToItsOwnersProgramElseToTheRunningOne) {
  Window* shell = windows::CreateTopLevelWindow(windows::WindowKind::Program, u"S", {}, nullptr);
  Window* own = nullptr;
  Window* owned = nullptr;
  windows::RunAsProgram(kProgram, [&] {
    own = windows::CreateTopLevelWindow(windows::WindowKind::Program, u"P", {}, nullptr);
    owned = windows::CreateTopLevelWindow(windows::WindowKind::Menu, u"M", {}, nullptr, shell);
  });
  Window* child = windows::CreateChildWindow(own, u"Static", u"", 0, {}, 1);
  EXPECT_EQ(windows::GetWindowProgram(shell), windows::kShellProgram);
  EXPECT_EQ(windows::GetWindowProgram(own), kProgram);
  EXPECT_EQ(windows::GetWindowProgram(child), kProgram);
  EXPECT_EQ(windows::GetWindowProgram(owned), windows::kShellProgram) << "its owner's";

  // A key handed to the program's window runs as that program.
  windows::SetWindowProc(own, [](Window*, uint32_t message, uintptr_t, intptr_t) -> intptr_t {
    if (message == windows::WM_KEYDOWN) {
      windows::CreateTopLevelWindow(windows::WindowKind::MessageBox, u"B", {}, nullptr);
    }
    return 0;
  });
  windows::SetForegroundWindow(own);
  windows::DispatchInput({windows::InputEvent::Kind::Key, windows::VK_TACTION, {}});
  EXPECT_EQ(windows::GetWindowProgram(windows::GetForegroundWindow()), kProgram);
}

// A message box over a dialog of the program: both end as their cancelling keys would, and
// neither loop waits for another key; another program's cancel leaves them.
TEST_F(WindowProgramsTest, CancellingAProgramsModalWindowsEndsTheirLoopsAtOnce) {
  int idles = 0;
  int answer = 0;
  windows::SetIdleHook([&] {
    ++idles;
    if (idles == 1) {
      answer = windows::MessageBox(nullptr, u"Sure?", u"", platform::ui::MB_YESNO);
    } else if (idles == 2) {
      windows::CancelModalWindows(kOther);
    } else if (idles == 3) {
      EXPECT_EQ(windows::GetTopLevelWindows().size(), 2u);
      windows::CancelModalWindows(kProgram);
    } else {
      return false;
    }
    return true;
  });
  EditorRun run;
  run.module = module_;
  intptr_t result = 0;
  windows::RunAsProgram(kProgram, [&] { result = RunEditor(run); });
  EXPECT_EQ(answer, windows::IDNO);
  EXPECT_EQ(result, windows::IDCANCEL);
  EXPECT_EQ(idles, 3) << "no loop asked for input after the cancel";
  EXPECT_TRUE(run.commands.empty()) << "the dialog's procedure was not asked";
  EXPECT_TRUE(windows::GetTopLevelWindows().empty());
}

}  // namespace
}  // namespace wintest
