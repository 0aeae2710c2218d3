/*
 * Checks that a window handle goes dead with its window and stays dead. MakeFamily builds a parent
 * with two children, a test destroys them, and the old pointers are then handed back to the window
 * functions while a newer family is alive. The procedures report through globals, so a test sets
 * the counters to zero after its windows are built and before the part it measures. Families still
 * alive at the end of a test are destroyed by the fixture.
 */
#include <gtest/gtest.h>

#include "platform/host/windows.h"
#include "window_fixture.h"
#include "window_test_ids.h"

namespace wintest {
namespace {

using platform::graphics::Rect;
using windows::WindowKind;

// Every message that reaches a counting window.
int heard = 0;

// Counts first and then lets the default handling run, so the windows still behave normally.
// Creation, focus changes and destruction send messages too, which is why a count means something
// only after a reset.
intptr_t Counting(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  ++heard;
  return windows::DefWindowProc(window, message, wParam, lParam);
}

// A program window with two children, all three counting what they hear.
struct Family {
  // These pointers are handles and own nothing: they keep their values after DestroyWindow, which
  // is what the tests make use of.
  Window* top = nullptr;
  Window* child = nullptr;
  Window* sibling = nullptr;
};

// Gives the family a known state that the stale-handle test later compares with: title, data 42,
// procedure, child order and focus. A change to these values has to be repeated in the checks
// there.
Family MakeFamily(std::u16string_view name) {
  Family family;
  family.top =
      windows::CreateTopLevelWindow(WindowKind::Program, name, {0, 20, 100, 120}, Counting);
  family.child = windows::CreateChildWindow(family.top, u"Custom", name, windows::WS_VISIBLE,
                                            {1, 2, 30, 40}, 7);
  family.sibling = windows::CreateChildWindow(family.top, u"Custom", name, windows::WS_VISIBLE,
                                              {1, 50, 30, 60}, 8);
  // The children get the counting procedure only now, so what they heard while being created is
  // not in the count.
  windows::SetWindowProc(family.child, Counting);
  windows::SetWindowProc(family.sibling, Counting);
  // Differs from the 7 that the stale SetWindowData case writes, so a write that lands on the
  // wrong window shows up.
  windows::SetWindowData(family.top, 42);
  windows::SetFocus(family.child);
  return family;
}

// Adds nothing to the fixture but gives these tests a suite name of their own.
class WindowHandleTest : public WindowTest {};

// Many rounds of destroying and creating give a freed handle value every chance to be handed out
// again. If handles were bare addresses, a new window could land on an old one and bring the stale
// pointer back to life.
TEST_F(WindowHandleTest, AHandleOfADestroyedWindowNeverNamesALaterOne) {
  for (int round = 0; round < 100; ++round) {
    Family gone = MakeFamily(u"Gone");
    // Destroying the parent takes the children along, so all three handles must be dead below.
    ASSERT_TRUE(windows::DestroyWindow(gone.top));
    Family later = MakeFamily(u"Later");
    for (Window* stale : {gone.top, gone.child, gone.sibling}) {
      EXPECT_FALSE(windows::IsWindow(stale));
      EXPECT_NE(stale, later.top);
      EXPECT_NE(stale, later.child);
      EXPECT_NE(stale, later.sibling);
    }
    ASSERT_TRUE(windows::DestroyWindow(later.top));
  }
  // Nor does a value that was never handed out name a window.
  ASSERT_NE(MakeFamily(u"Live").top, nullptr);
  // The address of a real variable, and then a value with all bits set: IsWindow has to decide by
  // the handle's value and must not read through the pointer.
  int local = 0;
  EXPECT_FALSE(windows::IsWindow(reinterpret_cast<Window*>(&local)));
  EXPECT_FALSE(windows::IsWindow(reinterpret_cast<Window*>(~uintptr_t{0})));
  EXPECT_EQ(windows::LastError(), windows::kErrorInvalidWindowHandle);
}

// Each window function handed a stale handle: true when it refused as it should.
struct StaleCase {
  // Names the case in failure messages; a second word tells apart cases that put the stale handle
  // in another argument.
  const char* function;
  // Gets both families because some functions take two handles, and there one must be live for the
  // stale one to be the cause of the refusal.
  std::function<bool(const Family& stale, const Family& live)> refuses;
};

// Each case turns its function's own failure value into true: false, null, 0, -1, an empty result
// or the rectangle unchanged. SetWindowData has no result to test, so its case always yields true,
// and the proof lies in the error code and the live window's data that the caller checks.
std::vector<StaleCase> StaleCases(platform::modules::Module* module) {
  // Captured by value below, since the cases run after this function has returned.
  const Rect r{1, 2, 3, 4};
  using namespace windows;
  return {
      {"DestroyWindow", [](auto& s, auto&) { return !DestroyWindow(s.top); }},
      {"IsWindow", [](auto& s, auto&) { return !IsWindow(s.child); }},
      {"SendMessage",
       [](auto& s, auto&) { return SendMessage(s.top, WM_GETTEXTLENGTH, 0, 0) == 0; }},
      {"SetWindowProc",
       [](auto& s, auto&) { return SetWindowProc(s.top, DefWindowProc) == nullptr; }},
      {"GetWindowProc", [](auto& s, auto&) { return GetWindowProc(s.child) == nullptr; }},
      {"CallWindowProc",
       [](auto& s, auto&) { return CallWindowProc(Counting, s.top, WM_GETTEXTLENGTH, 0, 0) == 0; }},
      {"DefWindowProc", [](auto& s, auto&) { return DefWindowProc(s.top, WM_SETTEXT, 0, 0) == 0; }},
      {"SetWindowData", [](auto& s, auto&) { return SetWindowData(s.top, 7), true; }},
      {"GetWindowData", [](auto& s, auto&) { return GetWindowData(s.top) == 0; }},
      {"GetWindowKind", [](auto& s, auto&) { return GetWindowKind(s.top) == WindowKind::Child; }},
      {"GetClassName", [](auto& s, auto&) { return GetClassName(s.child).empty(); }},
      {"GetWindowStyle", [](auto& s, auto&) { return GetWindowStyle(s.child) == 0; }},
      {"GetDlgCtrlID", [](auto& s, auto&) { return GetDlgCtrlID(s.child) == 0; }},
      {"GetParent", [](auto& s, auto&) { return GetParent(s.child) == nullptr; }},
      {"GetOwner", [](auto& s, auto&) { return GetOwner(s.top) == nullptr; }},
      {"GetChildren", [](auto& s, auto&) { return GetChildren(s.top).empty(); }},
      {"PlaceAfter", [](auto& s, auto& l) { return !PlaceAfter(s.child, l.sibling); }},
      {"PlaceAfter sibling", [](auto& s, auto& l) { return !PlaceAfter(l.child, s.sibling); }},
      {"SetWindowText", [](auto& s, auto&) { return !SetWindowText(s.top, u"Changed"); }},
      {"GetWindowText", [](auto& s, auto&) { return GetWindowText(s.top).empty(); }},
      {"ShowWindow", [](auto& s, auto&) { return !ShowWindow(s.top, false); }},
      {"IsWindowVisible", [](auto& s, auto&) { return !IsWindowVisible(s.child); }},
      {"EnableWindow", [](auto& s, auto&) { return !EnableWindow(s.child, false); }},
      {"IsWindowEnabled", [](auto& s, auto&) { return !IsWindowEnabled(s.child); }},
      {"SetForegroundWindow", [](auto& s, auto&) { return !SetForegroundWindow(s.top); }},
      {"GetWindowRect", [](auto& s, auto&) { return GetWindowRect(s.child).IsEmpty(); }},
      {"GetClientRect", [](auto& s, auto&) { return GetClientRect(s.top).IsEmpty(); }},
      {"MapRect", [r](auto& s, auto&) { return MapRect(s.child, nullptr, r) == r; }},
      {"MapRect to", [r](auto& s, auto&) { return MapRect(nullptr, s.child, r) == r; }},
      {"MoveWindow", [](auto& s, auto&) { return !MoveWindow(s.child, 5, 5, 5, 5, true); }},
      {"SetFocus", [](auto& s, auto&) { return SetFocus(s.sibling) == nullptr; }},
      {"CreateChildWindow",
       [](auto& s, auto&) { return !CreateChildWindow(s.top, u"Edit", u"", 0, {}, 1); }},
      {"CreateTopLevelWindow",
       [](auto& s, auto&) {
         // The stale handle is the owner here. A dialog created in spite of it would show up in
         // the caller's list of top-level windows.
         return !CreateTopLevelWindow(WindowKind::Dialog, u"Owned", {}, nullptr, s.top);
       }},
      {"DialogBox",
       [module](auto& s, auto&) { return DialogBox(module, IDD_ABOUT, s.top, nullptr, 0) == -1; }},
      {"EndDialog", [](auto& s, auto&) { return !EndDialog(s.top, 1); }},
      {"GetDlgItem", [](auto& s, auto&) { return GetDlgItem(s.top, 7) == nullptr; }},
      {"SendDlgItemMessage",
       [](auto& s, auto&) { return SendDlgItemMessage(s.top, 7, WM_GETTEXTLENGTH, 0, 0) == 0; }},
      {"InitFullScreenDialog", [](auto& s, auto&) { return !InitFullScreenDialog(s.top, 0); }},
      {"CreateMenuBar",
       [module](auto& s, auto&) { return !CreateMenuBar(s.top, module, IDR_OK_CANCEL); }},
      {"GetMenuBar", [](auto& s, auto&) { return GetMenuBar(s.top) == nullptr; }},
      {"MessageBox", [](auto& s, auto&) { return MessageBox(s.top, u"Text", u"Caption", 0) == 0; }},
  };
}

TEST_F(WindowHandleTest, EveryWindowFunctionRefusesAStaleHandleAndLeavesTheLaterWindowAlone) {
  Family stale = MakeFamily(u"Gone");
  ASSERT_TRUE(windows::DestroyWindow(stale.top));
  // Created after the destruction, so that it is the window a reused handle would hit.
  const Family live = MakeFamily(u"Live");
  // A modal loop that starts for a refused call would ask for input.
  int idled = 0;
  // The comma expression counts the call and returns false, which ends the input, so a modal loop
  // started by mistake is noticed and does not wait for keys.
  windows::SetIdleHook([&idled] { return ++idled, false; });
  // Building both families and destroying one has already raised the count.
  heard = 0;
  for (const StaleCase& stale_case : StaleCases(module_)) {
    // All cases share one live family, so the test stops as soon as a case has destroyed it; later
    // results would mean nothing.
    ASSERT_TRUE(windows::IsWindow(live.top));
    // The previous case left an error behind. It must be back to 0 here, or the check after the
    // call could pass on the old value.
    ASSERT_EQ(windows::LastError(), 0u);
    EXPECT_TRUE(stale_case.refuses(stale, live)) << stale_case.function;
    EXPECT_EQ(windows::LastError(), windows::kErrorInvalidWindowHandle) << stale_case.function;
  }
  // Covers the whole live family and the CallWindowProc case, which passes Counting itself: a
  // refused call must not run the procedure.
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(idled, 0);
  EXPECT_EQ(windows::GetTopLevelWindows(), std::vector<Window*>{live.top});
  // The order counts as well: the PlaceAfter cases name these two windows and must not have moved
  // them.
  EXPECT_EQ(windows::GetChildren(live.top), (std::vector<Window*>{live.child, live.sibling}));
  EXPECT_EQ(windows::GetWindowText(live.top), u"Live");
  EXPECT_EQ(windows::GetWindowData(live.top), 42);
  EXPECT_EQ(windows::GetWindowProc(live.top), Counting);
  EXPECT_TRUE(windows::IsWindowVisible(live.child));
  EXPECT_TRUE(windows::IsWindowEnabled(live.child));
  // The child's edges moved by the parent's origin (0, 20): top 2 + 20 = 22 and bottom 40 + 20 =
  // 60.
  EXPECT_EQ(windows::GetWindowRect(live.child), (Rect{1, 22, 30, 60}));
  EXPECT_EQ(windows::GetFocus(), live.child);
  EXPECT_EQ(windows::GetMenuBar(live.top), nullptr);
}

// Destroys another window of the family while it hears WM_DESTROY.
Window* victim = nullptr;
// Counts WM_DESTROY over all windows that use DestroysVictim; the test sets it to zero for each
// round.
int destroyedHeard = 0;

// The victim uses this procedure too, so it asks for its own destruction while it is being
// destroyed. DestroyWindow has to cope with such a nested call without sending WM_DESTROY again,
// or this would recurse.
intptr_t DestroysVictim(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (message == windows::WM_DESTROY) {
    ++destroyedHeard;
    windows::DestroyWindow(victim);
  }
  return windows::DefWindowProc(window, message, wParam, lParam);
}

TEST_F(WindowHandleTest, AProcedureMayDestroyWindowsWhileItHearsOfADestruction) {
  // With the sibling as victim, a child disappears while its parent is being taken down. With the
  // parent as victim, the nested calls ask for a window whose destruction has already begun.
  for (const bool parentIsVictim : {false, true}) {
    Family family = MakeFamily(u"Family");
    windows::SetWindowProc(family.top, DestroysVictim);
    windows::SetWindowProc(family.child, DestroysVictim);
    windows::SetWindowProc(family.sibling, DestroysVictim);
    // Set before DestroyWindow, because the procedures read it as soon as WM_DESTROY arrives.
    victim = parentIsVictim ? family.top : family.sibling;
    destroyedHeard = 0;
    EXPECT_TRUE(windows::DestroyWindow(family.top));
    EXPECT_EQ(destroyedHeard, 3) << parentIsVictim;  // each window once
    for (Window* gone : {family.top, family.child, family.sibling}) {
      EXPECT_FALSE(windows::IsWindow(gone));
    }
    EXPECT_TRUE(windows::GetTopLevelWindows().empty());
  }
}

}  // namespace
}  // namespace wintest
