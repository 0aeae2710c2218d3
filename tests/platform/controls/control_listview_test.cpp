/*
 * Tests the report list view in two settings: inside a modal dialog that supplies cell text on
 * demand, and as a bare child window that is sent messages directly. In the dialog tests a ListRun
 * carries the settings in and the observations out; its address travels through DialogBox into the
 * window data, where the dialog procedure finds it for each later message. Keys are fed while the
 * dialog waits, and the expectations are checked once it has closed. Expected rows are written in
 * terms of the page size the list reports, so they don't depend on font or screen height.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/host/screen.h"
#include "platform/host/windows.h"
#include "platform/window_controls.h"
#include "tests/platform/windows/window_fixture.h"
#include "tests/platform/windows/window_test_ids.h"

namespace wintest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using ::testing::Pair;

// A dialog with one report list of `rows` rows whose cells read "row:column".
struct ListRun {
  platform::modules::Module* module = nullptr;
  int rows = 40;
  bool filter = false;
  Window* list = nullptr;
  std::vector<std::pair<int, int>> asked;  // (row, column) of every cell request
  std::vector<uintptr_t> dialogKeys;       // key-down messages that reached the dialog
  std::vector<int> changedRows;            // LVN_ITEMCHANGED
};

// The one saved procedure of every filtered list, as a list's key filter keeps it.
windows::WindowProc previousListProc = nullptr;

// Up, down and the page keys are left out on purpose: they must still reach the list through the
// filter.
bool IsDialogKey(uintptr_t key) {
  return key == windows::VK_LEFT || key == windows::VK_RIGHT || key == windows::VK_RETURN ||
         (key >= '0' && key <= '9');
}

// Stands in front of the list's own procedure. Dialog keys go to the parent and the list never
// sees them; everything else continues to the saved procedure. Claiming all keys in WM_GETDLGCODE
// keeps the dialog manager from using arrows and Return for navigation before they arrive here.
intptr_t KeyFilter(Window* list, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (message == windows::WM_GETDLGCODE) return windows::DLGC_WANTALLKEYS;
  if ((message == windows::WM_KEYDOWN || message == windows::WM_KEYUP) && IsDialogKey(wParam)) {
    return windows::SendMessage(windows::GetParent(list), message, wParam, lParam);
  }
  return windows::CallWindowProc(previousListProc, list, message, wParam, lParam);
}

void AddColumn(Window* list, int at, const char16_t* header, int width) {
  windows::ListColumn column;
  column.mask = windows::LVCF_FMT | windows::LVCF_WIDTH | windows::LVCF_TEXT;
  column.width = width;
  column.text = header;
  windows::SendMessage(list, windows::LVM_INSERTCOLUMN, at, reinterpret_cast<intptr_t>(&column));
}

void SelectRow(Window* list, int row) {
  windows::ListItem item;
  // The same bits serve as value and mask, so both states are switched on and no other state is
  // touched.
  item.state = item.stateMask = windows::LVIS_FOCUSED | windows::LVIS_SELECTED;
  windows::SendMessage(list, windows::LVM_SETITEMSTATE, row, reinterpret_cast<intptr_t>(&item));
  windows::SendMessage(list, windows::LVM_ENSUREVISIBLE, row, 0);
}

void SetUpList(Window* dialog, ListRun& run) {
  windows::InitFullScreenDialog(dialog, 13);
  windows::CreateMenuBar(dialog, run.module, IDR_OK_CANCEL);
  run.list = windows::GetDlgItem(dialog, IDC_LIST);
  const platform::graphics::Rect client = windows::GetClientRect(dialog);
  windows::MoveWindow(run.list, 0, 0, client.Width(), client.Height(), false);
  AddColumn(run.list, 0, u"#", 30);
  AddColumn(run.list, 1, u"Name", 120);
  windows::SendMessage(run.list, windows::LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                       windows::LVS_EX_FULLROWSELECT);
  // The procedure that SetWindowProc returns has to be kept, because KeyFilter hands it every
  // message it does not redirect.
  if (run.filter) previousListProc = windows::SetWindowProc(run.list, KeyFilter);
  windows::SendMessage(run.list, windows::LVM_SETITEMCOUNT, run.rows, 0);
  // Needs the row count set first, or there is no row 0 to select. This is also what puts the
  // first 0 into changedRows.
  SelectRow(run.list, 0);
}

void AnswerCell(ListRun& run, windows::ListDisplayInfo& info) {
  run.asked.emplace_back(info.item.item, info.item.subItem);
  const std::u16string text = platform::text::FromUtf8(std::to_string(info.item.item) + ":" +
                                                       std::to_string(info.item.subItem));
  // Keeps one place of the caller's buffer for the terminator: with textMax 4, "12:1" is cut to
  // "12:". A textMax of 0 would make the limit negative, so the buffer must hold at least one
  // character.
  const size_t length = std::min<size_t>(text.size(), info.item.textMax - 1);
  std::copy_n(text.begin(), length, info.item.text);
  info.item.text[length] = u'\0';
}

intptr_t ListDialogProc(Window* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  auto* run = reinterpret_cast<ListRun*>(windows::GetWindowData(dialog));
  switch (message) {
    case windows::WM_INITDIALOG:
      windows::SetWindowData(dialog, lParam);
      // Uses lParam rather than run, which was read before the window data was set. The data must
      // be stored before the list is set up, since selecting row 0 already sends notifications
      // that go through run.
      SetUpList(dialog, *reinterpret_cast<ListRun*>(lParam));
      return 1;
    case windows::WM_NOTIFY: {
      auto* header = reinterpret_cast<windows::NotifyHeader*>(lParam);
      if (header->code == windows::LVN_GETDISPINFO) {
        // Every notification structure begins with the header, so its code decides which type
        // lParam may be cast to.
        AnswerCell(*run, *reinterpret_cast<windows::ListDisplayInfo*>(lParam));
      }
      if (header->code == windows::LVN_ITEMCHANGED) {
        run->changedRows.push_back(reinterpret_cast<windows::ListViewChange*>(lParam)->item);
      }
      return 1;
    }
    case windows::WM_KEYDOWN:
      run->dialogKeys.push_back(wParam);
      // Right pages down, as the file browser does.
      if (wParam == windows::VK_RIGHT)
        windows::SendMessage(run->list, windows::WM_KEYDOWN, windows::VK_NEXT, 0);
      return 1;
    case windows::WM_COMMAND:
      windows::EndDialog(dialog, wParam & 0xFFFF);
      return 1;
  }
  return 0;
}

class ListViewTest : public WindowTest {
 protected:
  ListRun List() {
    ListRun run;
    run.module = module_;
    return run;
  }
  // Blocks until the dialog ends. The dialog holds only the address of run, so run must outlive
  // this call.
  static intptr_t Run(ListRun& run) {
    return windows::DialogBox(run.module, IDD_LIST, nullptr, ListDialogProc,
                              reinterpret_cast<intptr_t>(&run));
  }
  static int Focused(Window* list) {
    return static_cast<int>(
        windows::SendMessage(list, windows::LVM_GETNEXTITEM, -1, windows::LVNI_FOCUSED));
  }
  // The focused row each time the dialog waits.
  std::vector<int> FocusTrace(ListRun& run, std::string_view keys) {
    std::vector<int> trace;
    StepThrough(keys, [&] { trace.push_back(Focused(run.list)); });
    Run(run);
    return trace;
  }
};

TEST_F(ListViewTest, PaintingAsksTheDialogForEveryCellOfTheVisibleRowsOnly) {
  ListRun run = List();
  platform::screen::Screen screen;
  int perPage = 0;
  windows::SetIdleHook([&] {
    perPage = static_cast<int>(windows::SendMessage(run.list, windows::LVM_GETCOUNTPERPAGE, 0, 0));
    // Drops requests from earlier painting, so that only this paint is judged.
    run.asked.clear();
    windows::PaintScreen(screen.Context());
    return false;
  });
  Run(run);
  ASSERT_GT(perPage, 3);
  ASSERT_LT(perPage, run.rows);
  EXPECT_THAT(run.asked, Contains(Pair(0, 0)));
  EXPECT_THAT(run.asked, Contains(Pair(perPage - 1, 1)));
  // Row perPage itself is not checked, because it may be partly visible below the last whole row
  // and be painted too.
  EXPECT_THAT(run.asked, Not(Contains(Pair(perPage + 1, 0))));
  const auto& frame = screen.Context().FrameLog();
  EXPECT_TRUE(
      std::any_of(frame.begin(), frame.end(), [](const auto& op) { return op.text == u"2:1"; }));
  EXPECT_TRUE(
      std::any_of(frame.begin(), frame.end(), [](const auto& op) { return op.text == u"Name"; }));
}

TEST_F(ListViewTest, UpAndDownMoveTheFocusedRowAndStopAtTheEnds) {
  ListRun run = List();
  run.rows = 3;
  EXPECT_THAT(FocusTrace(run, "down down down up up up"), ElementsAre(0, 1, 2, 2, 1, 0, 0));
  // Each move told the dialog of the row that lost and the row that gained the state.
  EXPECT_THAT(run.changedRows, ElementsAre(0, 0, 1, 1, 2, 2, 1, 1, 0));
}

TEST_F(ListViewTest, PageDownAndUpMoveByAPageAndKeepTheRowInView) {
  ListRun run = List();
  int perPage = 0;
  std::vector<std::pair<int, int>> trace;  // (focused, top)
  windows::SetIdleHook([&, step = 0]() mutable {
    perPage = static_cast<int>(windows::SendMessage(run.list, windows::LVM_GETCOUNTPERPAGE, 0, 0));
    trace.emplace_back(Focused(run.list), static_cast<int>(windows::SendMessage(
                                              run.list, windows::LVM_GETTOPINDEX, 0, 0)));
    const uint16_t keys[] = {windows::VK_NEXT, windows::VK_NEXT, windows::VK_PRIOR};
    if (step == 3) return false;
    windows::PostKey(keys[step++]);
    return true;
  });
  Run(run);
  ASSERT_EQ(trace.size(), 4u);
  // Scrolling goes only as far as the focused row needs. With 10 rows a page, focus 10 becomes the
  // last row under top 1, and focus 20 under top 11; going back to 10 lies above that top, so 10
  // becomes the top itself.
  EXPECT_THAT(trace, ElementsAre(Pair(0, 0), Pair(perPage, 1), Pair(2 * perPage, perPage + 1),
                                 Pair(perPage, perPage)));
}

TEST_F(ListViewTest, AKeyFilterSeesLeftRightAndDigitsBeforeTheList) {
  ListRun run = List();
  run.filter = true;
  int perPage = 0;
  std::vector<int> trace;
  StepThrough("down 5 right left action", [&] {
    perPage = static_cast<int>(windows::SendMessage(run.list, windows::LVM_GETCOUNTPERPAGE, 0, 0));
    trace.push_back(Focused(run.list));
  });
  Run(run);
  // Up and down still reach the list; the digit and left do nothing; right pages down.
  EXPECT_THAT(trace, ElementsAre(0, 1, 1, 1 + perPage, 1 + perPage, 1 + perPage));
  // Down is absent because the list consumed it. The filter forwards key-up messages as well, but
  // the dialog records only key-down, so each key appears once.
  EXPECT_THAT(run.dialogKeys,
              ElementsAre('5', windows::VK_RIGHT, windows::VK_LEFT, windows::VK_RETURN));
}

TEST_F(ListViewTest, WithoutAFilterLeftAndRightNeverReachTheDialog) {
  ListRun run = List();
  EXPECT_THAT(FocusTrace(run, "right left 5"), ElementsAre(0, 0, 0, 0));
  EXPECT_TRUE(run.dialogKeys.empty());
}

class ListViewMessageTest : public WindowTest {
 protected:
  // The base fixture must be ready before windows are created. No dialog takes part here, so the
  // list's replies are tested alone.
  void SetUp() override {
    WindowTest::SetUp();
    host_ = windows::CreateTopLevelWindow(windows::WindowKind::Program, u"Host",
                                          windows::GetWorkArea(), nullptr);
    list_ =
        windows::CreateChildWindow(host_, u"SysListView32", u"",
                                   windows::WS_VISIBLE | TEST_LISTVIEW_STYLE, {0, 0, 200, 200}, 7);
  }
  intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam = 0) {
    return windows::SendMessage(list_, message, wParam, lParam);
  }
  Window* host_ = nullptr;
  Window* list_ = nullptr;
};

TEST_F(ListViewMessageTest, ShrinkingTheRowCountDropsAFocusPastTheEnd) {
  Send(windows::LVM_SETITEMCOUNT, 10);
  SelectRow(list_, 8);
  EXPECT_EQ(Send(windows::LVM_GETNEXTITEM, -1, windows::LVNI_FOCUSED), 8);
  EXPECT_EQ(Send(windows::LVM_GETNEXTITEM, -1, windows::LVNI_SELECTED), 8);
  EXPECT_EQ(Send(windows::LVM_GETITEMSTATE, 8, windows::LVIS_FOCUSED | windows::LVIS_SELECTED),
            windows::LVIS_FOCUSED | windows::LVIS_SELECTED);
  // Row 8 is the last of 9 and keeps its focus. With 5 rows it is gone, and the focus is cleared
  // to -1 rather than moved to row 4.
  Send(windows::LVM_SETITEMCOUNT, 9);
  EXPECT_EQ(Send(windows::LVM_GETNEXTITEM, -1, windows::LVNI_FOCUSED), 8);
  Send(windows::LVM_SETITEMCOUNT, 5);
  EXPECT_EQ(Send(windows::LVM_GETNEXTITEM, -1, windows::LVNI_FOCUSED), -1);
  EXPECT_EQ(Send(windows::LVM_GETNEXTITEM, -1, windows::LVNI_SELECTED), -1);
  EXPECT_EQ(Send(windows::LVM_GETITEMCOUNT, 0), 5);
}

TEST_F(ListViewMessageTest, EnsureVisibleScrollsUntilTheWholeRowShows) {
  Send(windows::LVM_SETITEMCOUNT, 50);
  const intptr_t perPage = Send(windows::LVM_GETCOUNTPERPAGE, 0);
  ASSERT_GT(perPage, 2);
  // A row below the view becomes the last whole row, one above it becomes the top. With 10 rows a
  // page, row 9 needs no scrolling, row 10 gives top 1, row 49 gives top 40 and row 3 gives top 3.
  Send(windows::LVM_ENSUREVISIBLE, perPage - 1, 0);
  EXPECT_EQ(Send(windows::LVM_GETTOPINDEX, 0), 0);
  Send(windows::LVM_ENSUREVISIBLE, perPage, 0);
  EXPECT_EQ(Send(windows::LVM_GETTOPINDEX, 0), 1);
  Send(windows::LVM_ENSUREVISIBLE, 49, 0);
  EXPECT_EQ(Send(windows::LVM_GETTOPINDEX, 0), 50 - perPage);
  Send(windows::LVM_ENSUREVISIBLE, 3, 0);
  EXPECT_EQ(Send(windows::LVM_GETTOPINDEX, 0), 3);
}

TEST_F(ListViewMessageTest, ExtendedStylesChangeOnlyTheMaskedBits) {
  // A mask of 0 sets all the bits, and the reply is the previous style, here 0. The next call
  // masks 0x20 alone, so only that bit is cleared and 0x30000000 remains.
  EXPECT_EQ(Send(windows::LVM_SETEXTENDEDLISTVIEWSTYLE, 0, 0x30000020), 0);
  EXPECT_EQ(Send(windows::LVM_SETEXTENDEDLISTVIEWSTYLE, 0x20, 0), 0x30000020);
  EXPECT_EQ(Send(windows::LVM_GETEXTENDEDLISTVIEWSTYLE, 0), 0x30000000);
}

}  // namespace
}  // namespace wintest
