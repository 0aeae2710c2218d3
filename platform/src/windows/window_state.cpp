// What the screen shows, window by window, for the emulator's state report and for tests.
#include <algorithm>

#include "platform/host/windows.h"
#include "platform/text.h"
#include "platform/window_controls.h"
#include "windows/window_core.h"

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
      break;
  }
  return "window";
}

// A list box counts as a spinner when an up-down control among its siblings names it as its buddy.
// The list must have a parent, as the controls that DescribeControl is given do.
bool IsSpinner(const WindowObject& list) {
  for (const auto& sibling : list.parent->children) {
    if (IsTextClass(sibling.get(), u"msctls_updown32") &&
        SendMessage(sibling->handle, UDM_GETBUDDY, 0, 0) ==
            reinterpret_cast<intptr_t>(list.handle)) {
      return true;
    }
  }
  return false;
}

// The type is one value under the mask, not a set of flags, so it is compared as a whole.
std::string ButtonKind(uint32_t style) {
  switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
      return "checkbox";
    case BS_GROUPBOX:
      return "groupbox";
  }
  return "button";
}

std::string ControlKind(const WindowObject* control) {
  if (IsTextClass(control, u"Edit")) return "edit";
  if (IsTextClass(control, u"Button")) return ButtonKind(control->style);
  if (IsTextClass(control, u"Static")) {
    return (control->style & SS_TYPEMASK) == SS_ICON ? "icon" : "static";
  }
  if (IsTextClass(control, u"ListBox")) return IsSpinner(*control) ? "spinner" : "listbox";
  if (IsTextClass(control, u"SysListView32")) return "listview";
  if (IsTextClass(control, u"msctls_updown32")) return "updown";
  std::string name = text::ToUtf8(control->className);
  std::transform(name.begin(), name.end(), name.begin(), text::LowerAscii<char>);
  return name;
}

// The reported length leaves out the terminator, so each buffer has one unit more: "ab" gets 3
// units and is cut back to the 2 that LB_GETTEXT reports.
std::vector<std::u16string> ListEntries(Window* list) {
  std::vector<std::u16string> entries;
  const intptr_t count = SendMessage(list, LB_GETCOUNT, 0, 0);
  for (intptr_t i = 0; i < count; ++i) {
    std::u16string entry(static_cast<size_t>(SendMessage(list, LB_GETTEXTLEN, i, 0)) + 1, u'\0');
    entry.resize(static_cast<size_t>(
        SendMessage(list, LB_GETTEXT, i, reinterpret_cast<intptr_t>(entry.data()))));
    entries.push_back(std::move(entry));
  }
  return entries;
}

// The handle must name a live control inside a window. What is asked by message goes through the
// control's own procedure, so the report shows what the control answers.
ControlState DescribeControl(Window* handle) {
  ControlState state;
  const WindowObject* control = Lookup(handle);
  state.id = control->id;
  state.className = ControlKind(control);
  state.visible = IsShown(control);
  state.enabled = control->enabled;
  // Focus is kept once for each top-level window, not in the controls.
  state.focused = TopLevelOf(Lookup(handle))->focus == handle;
  state.rect = GetWindowRect(handle);
  if (IsTextClass(control, u"ListBox")) {
    state.items = ListEntries(handle);
    state.selection = static_cast<int>(SendMessage(handle, LB_GETCURSEL, 0, 0));
    // Without a selection the index is negative and the text stays empty; otherwise the text is
    // the selected entry.
    if (state.selection >= 0 && state.selection < static_cast<int>(state.items.size())) {
      state.text = state.items[state.selection];
    }
  } else if (IsTextClass(control, u"SysListView32")) {
    // Starting from -1 searches from the first row on; the result is -1 when no row has the focus.
    state.selection = static_cast<int>(SendMessage(handle, LVM_GETNEXTITEM, -1, LVNI_FOCUSED));
    state.rows = ListViewRows(handle);
  } else {
    state.text = GetWindowText(handle);
  }
  if (IsTextClass(Lookup(handle), u"Button")) {
    state.checked = SendMessage(handle, BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  return state;
}

WindowState Describe(const WindowObject& top) {
  WindowState state;
  state.kind = KindName(top.kind);
  state.title = top.text;
  state.rect = top.rect;
  if (top.kind == WindowKind::MessageBox) state.text = MessageBoxText(top.handle);
  if (top.kind == WindowKind::Menu) {
    state.items = MenuPopupItems(top.handle);
    if (state.items.empty()) {
      SendMessage(top.handle, WM_GETMENUITEMS, 0, reinterpret_cast<intptr_t>(&state.items));
    }
  }
  if (top.menuBar) state.softkeys = MenuBarLabels(top.menuBar->handle);
  for (Window* child : GetChildren(top.handle)) state.controls.push_back(DescribeControl(child));
  return state;
}

}  // namespace

std::vector<WindowState> DescribeWindows() {
  std::vector<WindowState> windows;
  // Handles rather than objects: describing a window sends messages, and one that is destroyed
  // meanwhile is skipped by the look-up.
  std::vector<Window*> tops = GetTopLevelWindows();
  // The stack runs from bottom to front, so walking it backwards reports the front window first.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    const WindowObject* top = Lookup(*it);
    if (top && top->visible) windows.push_back(Describe(*top));
  }
  return windows;
}

}  // namespace platform::windows
