/*
 * Checks the description of what the screen shows, as structures from DescribeWindows and as text
 * from DescribeWindowsJson. Windows are listed front to back, with their controls in order. Modal
 * windows are described from inside an idle hook, because they no longer exist when their call
 * returns; ordinary windows can be described directly. The JSON tests parse the text again and
 * compare fields by name.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/host/windows.h"
#include "platform/window_controls.h"
#include "window_editor_dialog.h"
#include "window_fixture.h"

namespace wintest {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;

class WindowStateTest : public WindowTest {
 protected:
  // What the screen showed once the keys were typed into the editor over the home screen.
  std::vector<windows::WindowState> ShownAfter(std::string_view keys) {
    windows::CreateTopLevelWindow(windows::WindowKind::Home, u"Home", {0, 0, 240, 320}, nullptr);
    EditorRun run;
    run.module = module_;
    std::vector<windows::WindowState> shown;
    // Queued before the dialog opens; its loop consumes them, and the hook below runs when none
    // are left.
    Keys(keys);
    // Takes the description while the dialog is still open, then ends the input with false so that
    // RunEditor returns.
    windows::SetIdleHook([&] {
      shown = windows::DescribeWindows();
      return false;
    });
    RunEditor(run);
    return shown;
  }
};

TEST_F(WindowStateTest, TheDescriptionListsWindowsFrontToBackWithEveryControlsState) {
  // The text goes into the caption box, which has the focus first. Down moves to the spinner,
  // right steps it from entry 0 to entry 1, down moves to the check box and action ticks it. The
  // second down passes over the updown and the hidden edit box that lie between them in the list.
  const std::vector<windows::WindowState> shown = ShownAfter("text:Main down right down action");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].kind, "home");
  const windows::WindowState& dialog = shown[0];
  EXPECT_EQ(dialog.kind, "dialog");
  EXPECT_EQ(dialog.title, u"Editor");
  EXPECT_EQ(dialog.rect, windows::GetWorkArea());
  EXPECT_THAT(dialog.softkeys, ElementsAre(u"OK", u"Cancel"));

  std::vector<std::string> classes;
  for (const auto& control : dialog.controls) classes.push_back(control.className);
  // The indexes used below rest on this order: 1 is the caption, 3 the spinner, 5 the hidden edit
  // box, 6 the check box and 8 the plain label.
  EXPECT_THAT(classes, ElementsAre("static", "edit", "static", "spinner", "updown", "edit",
                                   "checkbox", "button", "static"));
  const windows::ControlState& caption = dialog.controls[1];
  EXPECT_EQ(caption.id, IDC_CAPTION);
  EXPECT_EQ(caption.text, u"Main");
  EXPECT_FALSE(caption.focused);
  const windows::ControlState& type = dialog.controls[3];
  EXPECT_EQ(type.text, u"MRU List");
  EXPECT_EQ(type.selection, 1);
  EXPECT_THAT(type.items, ElementsAre(u"Shortcut", u"MRU List", u"Folder"));
  EXPECT_FALSE(dialog.controls[5].visible);  // the hidden edit box
  const windows::ControlState& confirm = dialog.controls[6];
  EXPECT_TRUE(confirm.focused);
  EXPECT_TRUE(confirm.checked);
  EXPECT_TRUE(confirm.enabled);
  EXPECT_EQ(confirm.text, u"Confirm before execute");
  EXPECT_EQ(dialog.controls[8].id, IDC_PLAIN_LABEL);
}

TEST_F(WindowStateTest, ReportListsGiveEveryRowAsTextCells) {
  // Static, so the captureless procedure below can use it and the text pointers it hands out stay
  // valid.
  static const char16_t* const kCells[2][3] = {{u"1", u"Main", u"Shortcut"},
                                               {u"2", u"Recent", u"MRU List"}};
  Window* host = windows::CreateTopLevelWindow(
      windows::WindowKind::Program, u"Groups", windows::GetWorkArea(),
      [](Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) -> intptr_t {
        // The list keeps no texts of its own and asks its parent for a cell at a time. The answer
        // is a pointer into the table, indexed by row and column, so the list must not have more
        // than the table's two rows and three columns.
        if (message == windows::WM_NOTIFY) {
          auto* info = reinterpret_cast<windows::ListDisplayInfo*>(lParam);
          // The field takes a non-const pointer, hence the cast. The literals behind it must not
          // be written to.
          info->item.text = const_cast<char16_t*>(kCells[info->item.item][info->item.subItem]);
          return 1;
        }
        return windows::DefWindowProc(window, message, wParam, lParam);
      });
  Window* list = windows::CreateChildWindow(host, u"SysListView32", u"", TEST_LISTVIEW_STYLE,
                                            {0, 0, 240, 200}, 1002);
  // One structure serves for the three columns; the mask says that width is the field filled in.
  windows::ListColumn column;
  column.mask = windows::LVCF_WIDTH;
  column.width = 60;
  for (int i = 0; i < 3; ++i) {
    windows::SendMessage(list, windows::LVM_INSERTCOLUMN, i, reinterpret_cast<intptr_t>(&column));
  }
  // Sets how many rows there are without adding any content. The cells are fetched through
  // WM_NOTIFY when the list needs them, here for the description.
  windows::SendMessage(list, windows::LVM_SETITEMCOUNT, 2, 0);
  windows::SetFocus(list);
  const std::vector<windows::WindowState> shown = windows::DescribeWindows();
  ASSERT_EQ(shown.size(), 1u);
  ASSERT_EQ(shown[0].controls.size(), 1u);
  const windows::ControlState& rows = shown[0].controls[0];
  EXPECT_EQ(rows.className, "listview");
  EXPECT_TRUE(rows.focused);
  // Having the focus does not select a row: -1 stands for no selection.
  EXPECT_EQ(rows.selection, -1);
  EXPECT_THAT(rows.rows, ElementsAre(ElementsAre(u"1", u"Main", u"Shortcut"),
                                     ElementsAre(u"2", u"Recent", u"MRU List")));
}

TEST_F(WindowStateTest, TheJsonHoldsTheFieldsOfTheStateReport) {
  windows::CreateTopLevelWindow(windows::WindowKind::Home, u"Home", {0, 0, 240, 320}, nullptr);
  std::string text;
  // The text has to be taken while the box is open. Returning false then ends the input, which
  // closes the box without a key.
  windows::SetIdleHook([&] {
    text = windows::DescribeWindowsJson();
    return false;
  });
  windows::MessageBox(nullptr, u"Group count must less then 10!", u"", 0x10);
  const json windows = json::parse(text);
  ASSERT_TRUE(windows.is_array());
  ASSERT_GE(windows.size(), 2u);
  EXPECT_EQ(windows[0]["kind"], "messagebox");
  EXPECT_EQ(windows[0]["title"], "Message");
  EXPECT_EQ(windows[0]["text"], "Group count must less then 10!");
  EXPECT_EQ(windows[0]["softkeys"], json::array({"OK"}));
  EXPECT_EQ(windows[1]["kind"], "home");
  // Fields that do not apply to a message box, such as its controls, must be present all the same,
  // so a reader can rely on the names.
  for (const char* field : {"kind", "title", "text", "controls", "softkeys", "rect", "items"}) {
    EXPECT_TRUE(windows[0].contains(field)) << field;
  }
}

TEST_F(WindowStateTest, TheJsonOfAControlHasEveryField) {
  Window* host = windows::CreateTopLevelWindow(windows::WindowKind::Program, u"Über",
                                               windows::GetWorkArea(), nullptr);
  Window* box = windows::CreateChildWindow(host, u"Button", u"Auto adjust lines",
                                           windows::WS_VISIBLE | windows::BS_AUTOCHECKBOX,
                                           {0, 0, 100, 20}, 1078);
  // The tick is set before the box is disabled, and the report must show both states
  // independently: checked true, enabled false.
  windows::SendMessage(box, windows::BM_SETCHECK, windows::BST_CHECKED, 0);
  windows::EnableWindow(box, false);
  const json control = json::parse(windows::DescribeWindowsJson())[0]["controls"][0];
  // A letter outside ASCII has to survive the way from the UTF-16 title to the JSON text.
  EXPECT_EQ(json::parse(windows::DescribeWindowsJson())[0]["title"], "Über");
  // The whole object is compared, so an additional field fails the test as a missing one does. The
  // rectangle is left, top, right, bottom on the screen: the control's 0 to 20 becomes 20 to 40,
  // because the host's work area starts 20 down. A Button with the check box style is reported as
  // "checkbox".
  EXPECT_EQ(control, json::parse(R"({"id": 1078, "class": "checkbox", "text": "Auto adjust lines",
      "visible": true, "enabled": false, "focused": false, "checked": true, "selection": -1,
      "items": [], "rows": [], "rect": [0, 20, 100, 40]})"));
}

}  // namespace
}  // namespace wintest
