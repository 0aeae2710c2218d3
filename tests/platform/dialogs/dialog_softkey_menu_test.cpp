/*
 * Checks the soft key bar of a dialog and the popup menus it opens, first through scripted keys
 * and then directly on the menu and bar resources. A key run starts in Run, which hands a MenuRun
 * to MenuDialogProc; the procedure builds the bar, prepares each popup before it shows, and
 * records the popups and commands for the test to compare. Keys must be queued before Run, which
 * blocks until a command ends the dialog or the keys run out.
 */
#include <gtest/gtest.h>

#include "platform/host/menu_resources.h"
#include "platform/host/windows.h"
#include "platform/menu_resources.h"
#include "platform/system.h"
#include "tests/platform/windows/window_fixture.h"
#include "tests/platform/windows/window_test_ids.h"

namespace wintest {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// A dialog with the "Action" / "Menu" bar; it greys Edit in the Action popup when asked to.
struct MenuRun {
  platform::modules::Module* module = nullptr;
  bool greyEdit = true;
  std::vector<uint32_t> commands;
  std::vector<std::pair<std::u16string, intptr_t>> popups;  // (first item, popup index)
};

intptr_t MenuDialogProc(Window* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // Read before the switch, so during WM_INITDIALOG it does not yet hold the run: SetWindowData
  // stores it only there. That is why the case takes the module from lParam instead of from run.
  auto* run = reinterpret_cast<MenuRun*>(windows::GetWindowData(dialog));
  switch (message) {
    case windows::WM_INITDIALOG:
      windows::SetWindowData(dialog, lParam);
      windows::InitFullScreenDialog(dialog, 13);
      windows::CreateMenuBar(dialog, reinterpret_cast<MenuRun*>(lParam)->module, IDR_ACTION_MENU);
      return 1;
    case windows::WM_INITMENUPOPUP: {
      auto* menu = reinterpret_cast<windows::Menu*>(wParam);
      run->popups.emplace_back(menu->items.front().text, lParam);
      windows::EnableMenuItem(menu, ID_EDIT,
                              run->greyEdit ? windows::MF_GRAYED : windows::MF_ENABLED);
      return 1;
    }
    case windows::WM_COMMAND:
      run->commands.push_back(static_cast<uint32_t>(wParam & 0xFFFF));
      // The low 16 bits hold the command id. Only ids up to 2, which include IDOK and IDCANCEL,
      // end the dialog and become its result; ID_EDIT and the like are just recorded.
      if ((wParam & 0xFFFF) <= 2) windows::EndDialog(dialog, wParam & 0xFFFF);
      return 1;
  }
  return 0;
}

class SoftKeyMenuTest : public WindowTest {
 protected:
  MenuRun Menu() {
    MenuRun run;
    run.module = module_;
    return run;
  }
  static intptr_t Run(MenuRun& run) {
    // The address of the run travels as the dialog's lParam. The caller's object stays alive long
    // enough because DialogBox returns only after the dialog is gone.
    return windows::DialogBox(run.module, IDD_ABOUT, nullptr, MenuDialogProc,
                              reinterpret_cast<intptr_t>(&run));
  }
  // The highlighted item of the open menu ("" when none is open) each time the loop waits.
  std::vector<std::u16string> HighlightTrace(MenuRun& run, std::string_view keys) {
    std::vector<std::u16string> trace;
    StepThrough(keys, [&trace] {
      std::u16string highlighted;
      const std::vector<windows::WindowState> shown = windows::DescribeWindows();
      if (!shown.empty() && shown.front().kind == "menu") {
        for (const auto& item : shown.front().items) {
          if (item.highlighted) highlighted = item.text;
        }
      }
      trace.push_back(highlighted);
    });
    Run(run);
    return trace;
  }
};

TEST_F(SoftKeyMenuTest, AMenuSoftKeyOpensItsPopupAboveTheDialogOnceTheOwnerPreparedIt) {
  MenuRun run = Menu();
  std::vector<windows::WindowState> shown;
  StepThrough("soft1 back soft2 action", [&] {
    // Only the first popup is captured: once shown is filled, the second popup opened by soft2 no
    // longer replaces it.
    if (shown.empty() && windows::GetForegroundWindow() &&
        windows::GetWindowKind(windows::GetForegroundWindow()) == windows::WindowKind::Menu) {
      shown = windows::DescribeWindows();
    }
  });
  EXPECT_EQ(Run(run), 1);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].title, u"Action");
  EXPECT_EQ(shown[1].kind, "dialog");
  EXPECT_THAT(shown[1].softkeys, ElementsAre(u"Action", u"Menu"));
  std::vector<std::tuple<std::u16string, bool, bool>> items;
  for (const auto& item : shown[0].items)
    items.emplace_back(item.text, item.enabled, item.separator);
  // Edit is grey because the WM_INITMENUPOPUP handler greyed it just before the popup appeared;
  // Delete is grey in the resource itself.
  EXPECT_THAT(items, ElementsAre(std::tuple{u"New", true, false}, std::tuple{u"Edit", false, false},
                                 std::tuple{u"Delete", false, false}, std::tuple{u"", false, true},
                                 std::tuple{u"Move Up", true, false}));
  // The popup sits above the left soft key, over the bottom of the work area.
  EXPECT_EQ(shown[0].rect.left, 0);
  EXPECT_EQ(shown[0].rect.bottom, windows::GetWorkArea().bottom);
  EXPECT_THAT(run.popups, ElementsAre(Pair(u"New", 0), Pair(u"OK", 1)));
  // Back closed the first popup without a command; action picked the second's first item.
  EXPECT_THAT(run.commands, ElementsAre(1u));
}

TEST_F(SoftKeyMenuTest, UpAndDownPassOverGreyedItemsAndSeparatorsAndGoRoundTheEnds) {
  MenuRun run = Menu();
  // From New, down skips Edit, Delete and the separator to Move Up, and the next down wraps to
  // New. The entries without a highlight are waits with no popup open. The last action picks OK
  // and ends the dialog, so seven keys give seven entries.
  EXPECT_THAT(HighlightTrace(run, "soft1 down down up action soft2 action"),
              ElementsAre(u"", u"New", u"Move Up", u"New", u"Move Up", u"", u"OK"));
  EXPECT_THAT(run.commands, ElementsAre(ID_MOVE_UP, 1u));
}

// While a popup is open its own soft keys say what they do: Select picks the highlighted item,
// Cancel closes the popup; neither reaches the dialog's bar.
TEST_F(SoftKeyMenuTest, WhileAPopupIsOpenItsSoftKeysSelectAndCancel) {
  MenuRun run = Menu();
  std::vector<std::vector<std::u16string>> labels;
  StepThrough("soft1 down soft1 soft2 soft2", [&] {
    const std::vector<windows::WindowState> shown = windows::DescribeWindows();
    if (!shown.empty()) labels.push_back(shown.front().softkeys);
  });
  // None of the keys picks a command that ends the dialog, so it runs out of input after a sixth
  // wait.
  EXPECT_EQ(Run(run), -1);
  EXPECT_THAT(run.commands, ElementsAre(ID_MOVE_UP));
  const std::vector<std::u16string> dialog{u"Action", u"Menu"};
  const std::vector<std::u16string> popup{u"Select", u"Cancel"};
  EXPECT_THAT(labels, ElementsAre(dialog, popup, popup, dialog, popup, dialog));
}

TEST_F(SoftKeyMenuTest, AnItemsNumberPicksItUnlessItIsGreyed) {
  MenuRun run = Menu();
  run.greyEdit = false;
  // The numbers run New 1, Edit 2, Delete 3, Move Up 4, as the separator is not counted. Pressing
  // 3 on the grey Delete leaves the popup open, so the 2 after it still reaches the same popup.
  Keys("soft1 3 2 soft1 4 soft2 3");
  EXPECT_EQ(Run(run), -1);
  // 3 is the greyed Delete: nothing; 2 is Edit, enabled this time. Separators take no number.
  EXPECT_THAT(run.commands, ElementsAre(ID_EDIT, ID_MOVE_UP, ID_HELP));
}

TEST_F(SoftKeyMenuTest, ABarIsMadeOnlyFromAWholeBarResource) {
  Window* window = windows::CreateTopLevelWindow(windows::WindowKind::Program, u"Program",
                                                 windows::GetWorkArea(), nullptr);
  // Neither a broken bar resource nor an unknown id may leave a half-made bar on the window, which
  // GetMenuBar confirms before the good one is made.
  EXPECT_EQ(windows::CreateMenuBar(window, module_, IDR_BROKEN_BAR), nullptr);
  EXPECT_EQ(windows::CreateMenuBar(window, module_, 4711), nullptr);
  EXPECT_EQ(windows::GetMenuBar(window), nullptr);
  Window* bar = windows::CreateMenuBar(window, module_, IDR_OK_CANCEL);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(windows::GetMenuBar(window), bar);
  EXPECT_EQ(windows::GetWindowRect(bar).bottom,
            platform::system::GetMetric(platform::system::Metric::ScreenHeight));
}

TEST_F(SoftKeyMenuTest, MenuResourcesKeepPopupsSeparatorsAndGreyedItems) {
  const auto data = platform::modules::FindResource(module_, platform::modules::ResourceType::Menu,
                                                    IDR_ACTION_MENU);
  ASSERT_TRUE(data);
  std::unique_ptr<windows::Menu> menu = windows::ParseMenu(*data);
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->items.size(), 2u);
  const windows::Menu& action = *menu->items[0].popup;
  EXPECT_EQ(menu->items[0].text, u"Action");
  ASSERT_EQ(action.items.size(), 5u);
  EXPECT_EQ(action.items[2].id, uint32_t{ID_DELETE});
  EXPECT_TRUE(action.items[2].grayed);
  EXPECT_TRUE(action.items[3].separator);
  EXPECT_EQ(menu->items[1].popup->items.back().text, u"Help");

  // The return value is the state before the change, so Delete reports MF_GRAYED although it is
  // enabled afterwards. The id is found inside a popup even though the call names the top menu.
  EXPECT_EQ(windows::EnableMenuItem(menu.get(), ID_DELETE, windows::MF_ENABLED),
            int32_t{windows::MF_GRAYED});
  EXPECT_FALSE(windows::FindMenuItem(menu.get(), ID_DELETE)->grayed);
  // With MF_BYPOSITION the 1 is an index and greys the second top-level entry; without it the
  // number would be looked up as an id.
  EXPECT_EQ(windows::EnableMenuItem(menu.get(), 1, windows::MF_BYPOSITION | windows::MF_GRAYED), 0);
  EXPECT_TRUE(menu->items[1].grayed);
  EXPECT_EQ(windows::EnableMenuItem(menu.get(), 4711, windows::MF_GRAYED), -1);
  // Cuts the data at 5, 10, 15 and so on, below its full size; each shortened piece must be
  // refused, not parsed in part.
  for (size_t length = 5; length < data->size(); length += 5) {
    EXPECT_FALSE(windows::ParseMenu(data->first(length))) << length;
  }
}

TEST_F(SoftKeyMenuTest, SoftKeyBarResourcesGiveEveryButtonsFields) {
  // The bar and the menu share one number and are told apart by resource type alone.
  const auto data = platform::modules::FindResource(
      module_, platform::modules::ResourceType::RcData, IDR_ACTION_MENU);
  ASSERT_TRUE(data);
  const auto bar = windows::ParseSoftKeyBar(*data);
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->barId, IDR_ACTION_MENU);
  ASSERT_EQ(bar->buttons.size(), 2u);
  EXPECT_EQ(bar->buttons[1].image, 0xFFFE);
  EXPECT_EQ(bar->buttons[1].state, windows::kSoftKeyEnabled);
  EXPECT_EQ(bar->buttons[1].style, 0x18);
  EXPECT_EQ(bar->buttons[1].labelId, IDS_MENU);
  // The same index picks items[1] of the menu resource and arrives as lParam in WM_INITMENUPOPUP.
  EXPECT_EQ(bar->buttons[1].popupIndex, 1);
}

}  // namespace
}  // namespace wintest
