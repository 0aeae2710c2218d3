// What the screen shows, window by window, for the emulator's state report and for tests.
#include <algorithm>

#include "platform/text.h"
#include "platform/window_controls.h"
#include "window_core.h"

namespace platform::windows {

namespace {

std::string KindName(WindowKind kind) {
  switch (kind) {
    case WindowKind::Home:
      return "home";
    case WindowKind::Program:
      return "program";
    case WindowKind::Dialog:
      return "dialog";
    case WindowKind::Menu:
      return "menu";
    case WindowKind::MessageBox:
      return "messagebox";
    case WindowKind::Child:
      // A child window has no kind name of its own, so it leaves the switch and shares the
      // fallback below.
      break;
  }
  return "window";
}

// A list box counts as a spinner when an up-down control under the same parent names it as its
// buddy.
bool IsSpinner(Window* list) {
  for (Window* sibling : GetChildren(list->parent)) {
    // The class is tested before the message is sent, because UDM_GETBUDDY lies in the WM_USER
    // range, where other classes may give the same number another meaning.
    if (IsTextClass(sibling, u"msctls_updown32") &&
        SendMessage(sibling, UDM_GETBUDDY, 0, 0) == reinterpret_cast<intptr_t>(list)) {
      return true;
    }
  }
  return false;
}

std::string ButtonKind(uint32_t style) {
  // The button type is a number in the masked bits, not a set of flags: a group box (7) contains
  // the bits of both check box types (2 and 3), so only comparing the whole value tells them
  // apart.
  switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
      return "checkbox";
    case BS_GROUPBOX:
      return "groupbox";
  }
  return "button";
}

std::string ControlKind(Window* control) {
  if (IsTextClass(control, u"Edit")) return "edit";
  if (IsTextClass(control, u"Button")) return ButtonKind(control->style);
  if (IsTextClass(control, u"Static")) {
    return (control->style & SS_TYPEMASK) == SS_ICON ? "icon" : "static";
  }
  if (IsTextClass(control, u"ListBox")) return IsSpinner(control) ? "spinner" : "listbox";
  if (IsTextClass(control, u"SysListView32")) return "listview";
  if (IsTextClass(control, u"msctls_updown32")) return "updown";
  std::string name = text::ToUtf8(control->className);
  // tolower is undefined for negative values, so each UTF-8 byte is passed as unsigned char.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

std::vector<std::u16string> ListEntries(Window* list) {
  std::vector<std::u16string> entries;
  const intptr_t count = SendMessage(list, LB_GETCOUNT, 0, 0);
  for (intptr_t i = 0; i < count; ++i) {
    // LB_GETTEXT also writes a terminating null, hence the extra unit; the resize to the returned
    // length drops it. "abc" gets a buffer of 4 and ends at 3.
    std::u16string entry(static_cast<size_t>(SendMessage(list, LB_GETTEXTLEN, i, 0)) + 1, u'\0');
    entry.resize(static_cast<size_t>(
        SendMessage(list, LB_GETTEXT, i, reinterpret_cast<intptr_t>(entry.data()))));
    entries.push_back(std::move(entry));
  }
  return entries;
}

ControlState DescribeControl(Window* control) {
  ControlState state;
  state.id = control->id;
  state.className = ControlKind(control);
  state.visible = IsShown(control);
  state.enabled = control->enabled;
  // Focus is kept per top-level window, so a control can be reported as focused while its window
  // is not in the foreground.
  state.focused = TopLevelOf(control)->focus == control;
  state.rect = GetWindowRect(control);
  if (IsTextClass(control, u"ListBox")) {
    state.items = ListEntries(control);
    state.selection = static_cast<int>(SendMessage(control, LB_GETCURSEL, 0, 0));
    // With nothing selected LB_GETCURSEL gives -1, and the text stays empty.
    if (state.selection >= 0 && state.selection < static_cast<int>(state.items.size())) {
      state.text = state.items[state.selection];
    }
  } else if (IsTextClass(control, u"SysListView32")) {
    // Starting from -1 includes the first row in the search; the result is the focused row, or -1
    // without one.
    state.selection = static_cast<int>(SendMessage(control, LVM_GETNEXTITEM, -1, LVNI_FOCUSED));
    state.rows = ListViewRows(control);
  } else {
    state.text = GetWindowText(control);
  }
  if (IsTextClass(control, u"Button")) {
    state.checked = SendMessage(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  return state;
}

WindowState Describe(Window* top) {
  WindowState state;
  state.kind = KindName(top->kind);
  state.title = top->text;
  state.rect = top->rect;
  if (top->kind == WindowKind::MessageBox) {
    state.text = MessageBoxText(top);
    state.softkeys = MessageBoxLabels(top);
  }
  if (top->kind == WindowKind::Menu) state.items = MenuPopupItems(top);
  // A menu bar's labels replace any set for a message box above.
  if (top->menuBar) state.softkeys = MenuBarLabels(top->menuBar.get());
  for (Window* child : GetChildren(top)) state.controls.push_back(DescribeControl(child));
  return state;
}

}  // namespace

std::vector<WindowState> DescribeWindows() {
  std::vector<WindowState> windows;
  std::vector<Window*> tops = GetTopLevelWindows();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    // Hidden top-level windows are left out entirely, while hidden controls are listed with their
    // visible flag off.
    if ((*it)->visible) windows.push_back(Describe(*it));
  }
  return windows;
}

}  // namespace platform::windows
