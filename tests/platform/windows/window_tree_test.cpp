/*
 * Checks the bookkeeping of windows: the stacking order of top-level windows, owners and children,
 * window procedures, texts and coordinates. Stack gives the titles from the bottom to the front,
 * so a test can state the whole order in one line. Recording writes down which window got which
 * message, which shows the order of destruction. Window pointers act as handles here and are still
 * passed to the window functions after destruction, which must then report that the window is
 * gone.
 */
#include <gtest/gtest.h>

#include "platform/window_controls.h"
#include "window_fixture.h"

namespace wintest {
namespace {

using platform::graphics::Rect;
using ::testing::ElementsAre;
using windows::WindowKind;

// Every message that reaches a recording window.
std::vector<std::pair<Window*, uint32_t>> seen;

intptr_t Recording(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  seen.emplace_back(window, message);
  return windows::DefWindowProc(window, message, wParam, lParam);
}

class WindowTreeTest : public WindowTest {
 protected:
  // Null stands for no procedure of its own. An owner ties windows together in the stacking order,
  // but unlike a parent it does not contain them.
  static Window* Top(WindowKind kind, std::u16string_view title, Window* owner = nullptr) {
    return windows::CreateTopLevelWindow(kind, title, windows::GetWorkArea(), nullptr, owner);
  }
  static std::vector<std::u16string> Stack() {
    std::vector<std::u16string> titles;
    for (Window* window : windows::GetTopLevelWindows())
      titles.push_back(windows::GetWindowText(window));
    return titles;
  }
};

TEST_F(WindowTreeTest, TheHomeScreenStaysAtTheBottomAndNewWindowsComeToTheFront) {
  Top(WindowKind::Program, u"Calendar");
  // Created second, yet expected at the bottom: the home screen does not follow the rule that a
  // new window comes to the front.
  Top(WindowKind::Home, u"Home");
  Window* settings = Top(WindowKind::Dialog, u"Settings");
  EXPECT_THAT(Stack(), ElementsAre(u"Home", u"Calendar", u"Settings"));
  EXPECT_EQ(windows::GetForegroundWindow(), settings);
  // A hidden window cannot be the foreground window, so the next visible one below it takes over.
  // Showing it again makes it findable once more.
  windows::ShowWindow(settings, false);
  EXPECT_EQ(windows::GetWindowText(windows::GetForegroundWindow()), u"Calendar");
  EXPECT_EQ(windows::FindWindow(u"dialog", u"Settings"), nullptr);  // hidden
  windows::ShowWindow(settings, true);
  EXPECT_EQ(windows::FindWindow(u"dialog", u"Settings"), settings);
  // The title exists, but on a Program window: class and title must both match.
  EXPECT_EQ(windows::FindWindow(u"Dialog", u"Calendar"), nullptr);
}

TEST_F(WindowTreeTest, BringingAWindowForwardBringsTheWindowsItOwnsAlong) {
  Top(WindowKind::Home, u"Home");
  Window* settings = Top(WindowKind::Dialog, u"Settings");
  Window* editor = Top(WindowKind::Dialog, u"Editor", settings);
  // The owners form a chain, Settings to Editor to Shortcuts, so bringing Settings forward has to
  // follow it through more than one level.
  Top(WindowKind::Dialog, u"Shortcuts", editor);
  Window* calendar = Top(WindowKind::Program, u"Calendar");
  EXPECT_TRUE(windows::SetForegroundWindow(settings));
  EXPECT_THAT(Stack(), ElementsAre(u"Home", u"Calendar", u"Settings", u"Editor", u"Shortcuts"));
  // Calendar owns nothing and moves alone; the others keep their order among themselves.
  EXPECT_TRUE(windows::SetForegroundWindow(calendar));
  EXPECT_THAT(Stack(), ElementsAre(u"Home", u"Settings", u"Editor", u"Shortcuts", u"Calendar"));
}

TEST_F(WindowTreeTest, DestroyingAWindowDestroysItsChildrenAndBarAndTellsEachOfThem) {
  Window* program = windows::CreateTopLevelWindow(WindowKind::Program, u"Program",
                                                  windows::GetWorkArea(), Recording);
  // Owned by the program but not its child, which is the difference this test is about: children
  // are destroyed with the window, owned windows are not.
  Window* owned = Top(WindowKind::Dialog, u"Owned", program);
  Window* child = windows::CreateChildWindow(program, u"Custom", u"Child", windows::WS_VISIBLE,
                                             {0, 0, 10, 10}, 5);
  windows::SetWindowProc(child, Recording);
  Window* grandchild = windows::CreateChildWindow(child, u"Custom", u"Grandchild", 0, {}, 6);
  windows::SetWindowProc(grandchild, Recording);
  Window* bar = windows::CreateMenuBar(program, module_, 801);
  ASSERT_NE(bar, nullptr);
  // Creating the children and the bar may already have sent messages to the recording windows; the
  // list must hold the destruction alone.
  seen.clear();
  EXPECT_TRUE(windows::DestroyWindow(program));
  // A parent is told before its child, and the child before the grandchild. The exact match also
  // means that each is told once and that no other message reaches them.
  EXPECT_THAT(seen, ElementsAre(std::pair{program, windows::WM_DESTROY},
                                std::pair{child, windows::WM_DESTROY},
                                std::pair{grandchild, windows::WM_DESTROY}));
  for (Window* gone : {program, child, grandchild, bar}) EXPECT_FALSE(windows::IsWindow(gone));
  // A window it owned stays, without its owner.
  EXPECT_TRUE(windows::IsWindow(owned));
  // The owner must be cleared, or the surviving window would keep a pointer to a destroyed one.
  EXPECT_EQ(windows::GetOwner(owned), nullptr);
  // Destroying a window twice fails quietly, and a message to a destroyed window gives 0.
  EXPECT_FALSE(windows::DestroyWindow(program));
  EXPECT_EQ(windows::SendMessage(program, windows::WM_GETTEXTLENGTH, 0, 0), 0);
}

TEST_F(WindowTreeTest, ASubclassSeesMessagesFirstAndHandsTheRestOn) {
  // Static, because the procedure below captures nothing and still has to reach both variables.
  static windows::WindowProc previous = nullptr;
  static std::vector<uint32_t> filtered;
  Window* program = Top(WindowKind::Program, u"Program");
  Window* edit = windows::CreateChildWindow(program, u"EDIT", u"abc", windows::WS_VISIBLE, {}, 1);
  // The class was asked for as "EDIT": its name is matched without regard to case and reported in
  // its own spelling.
  EXPECT_EQ(windows::GetClassName(edit), u"Edit");
  previous = windows::SetWindowProc(edit, [](Window* w, uint32_t m, uintptr_t wp, intptr_t lp) {
    filtered.push_back(m);
    // Answered without passing it on. The real length is 3, so 42 proves that the subclass decided
    // the result.
    if (m == windows::WM_GETTEXTLENGTH) return intptr_t{42};
    return windows::CallWindowProc(previous, w, m, wp, lp);
  });
  ASSERT_NE(previous, nullptr);
  EXPECT_EQ(windows::SendMessage(edit, windows::WM_GETTEXTLENGTH, 0, 0), 42);
  windows::SendMessage(edit, windows::WM_CHAR, u'x', 0);
  // The old procedure goes back before the text is read, so that messages sent for reading it are
  // not added to the filtered list, which must hold two entries.
  windows::SetWindowProc(edit, previous);
  EXPECT_EQ(windows::GetWindowProc(edit), previous);
  // The character went in ahead of "abc", since a new edit box has its caret at the start.
  EXPECT_EQ(windows::GetWindowText(edit), u"xabc");
  EXPECT_THAT(filtered, ElementsAre(windows::WM_GETTEXTLENGTH, windows::WM_CHAR));
}

TEST_F(WindowTreeTest, TextsAreSetAndReadThroughMessagesAndCutToTheBuffer) {
  Window* program = Top(WindowKind::Program, u"Program");
  Window* label = windows::CreateChildWindow(program, u"Static", u"", windows::WS_VISIBLE, {}, 1);
  EXPECT_TRUE(windows::SetWindowText(label, u"Visible Icons"));
  EXPECT_EQ(windows::GetWindowText(label), u"Visible Icons");
  char16_t buffer[8];
  // The size counts the closing zero: 8 places hold 7 characters, so "Visible Icons" is cut to
  // "Visible" and 7 is returned.
  EXPECT_EQ(windows::SendMessage(label, windows::WM_GETTEXT, 8, reinterpret_cast<intptr_t>(buffer)),
            7);
  EXPECT_EQ(std::u16string(buffer), u"Visible");
}

TEST_F(WindowTreeTest, RectanglesMapBetweenTheScreenAndClientCoordinates) {
  const Rect work = windows::GetWorkArea();
  // The work area is what the title bar above and the menu bar below leave of the 240 by 320
  // screen.
  EXPECT_EQ(work, (Rect{0, windows::TitleBarHeight(), 240, 320 - windows::MenuBarHeight()}));
  Window* program = Top(WindowKind::Program, u"Program");
  Window* child =
      windows::CreateChildWindow(program, u"Static", u"", windows::WS_VISIBLE, {10, 30, 60, 45}, 1);
  // The child's position counts from its parent's client area, which begins at the top of the work
  // area, so 30 becomes work.top + 30. Its own client rectangle starts at zero and keeps the size:
  // 60 - 10 = 50 by 45 - 30 = 15.
  EXPECT_EQ(windows::GetWindowRect(child), (Rect{10, work.top + 30, 60, work.top + 45}));
  EXPECT_EQ(windows::GetClientRect(child), (Rect{0, 0, 50, 15}));
  // Null stands for the screen, both as source and as target, so this undoes the shift checked
  // above.
  EXPECT_EQ(windows::MapRect(nullptr, program, windows::GetWindowRect(child)),
            (Rect{10, 30, 60, 45}));
  EXPECT_EQ(windows::MapRect(child, nullptr, {0, 0, 5, 5}),
            (Rect{10, work.top + 30, 15, work.top + 35}));
  // Takes a position and a size, not two corners: 4 and 5 with 100 by 20 end at 104 and 25.
  EXPECT_TRUE(windows::MoveWindow(child, 4, 5, 100, 20, true));
  EXPECT_EQ(windows::MapRect(nullptr, program, windows::GetWindowRect(child)),
            (Rect{4, 5, 104, 25}));
}

TEST_F(WindowTreeTest, PlacingAChildAfterASiblingChangesTheOrder) {
  Window* program = Top(WindowKind::Program, u"Program");
  Window* a = windows::CreateChildWindow(program, u"Static", u"a", 0, {}, 1);
  windows::CreateChildWindow(program, u"Static", u"b", 0, {}, 2);
  Window* c = windows::CreateChildWindow(program, u"Static", u"c", 0, {}, 3);
  // Puts c directly behind a, which pushes b to the end.
  EXPECT_TRUE(windows::PlaceAfter(c, a));
  std::u16string order;
  for (Window* child : windows::GetChildren(program)) order += windows::GetWindowText(child);
  EXPECT_EQ(order, u"acb");
  // The program is the parent of c and not a sibling, so there is no place after it and the call
  // is refused.
  EXPECT_FALSE(windows::PlaceAfter(c, program));
}

}  // namespace
}  // namespace wintest
