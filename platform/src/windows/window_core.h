// What the window system keeps of a window, and the helpers its parts share.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/windows.h"
#include "platform/icons.h"
#include "platform/windows.h"
#include "windows/window_handles.h"

namespace platform::windows {

// The state of a window class or kind beyond what every window has.
struct WindowExtra {
  virtual ~WindowExtra() = default;
  // Ends the modal loop the window runs as its cancelling key would; false when it runs none.
  virtual bool CancelModal(Window* /*window*/) { return false; }
};

// A window as the window system keeps it; code outside the window system knows it only by its
// handle.
struct WindowObject {
  Window* handle = nullptr;  // from the handle table, retired when the window is destroyed
  WindowKind kind = WindowKind::Child;
  std::u16string className;
  std::u16string text;
  uint32_t style = 0;
  int id = 0;
  bool visible = false;
  bool enabled = true;
  bool destroying = false;  // hearing WM_DESTROY, with its children
  Rect rect;  // in the parent's client coordinates; a top-level window's on the screen
  WindowObject* parent = nullptr;
  WindowObject* owner = nullptr;
  std::vector<std::unique_ptr<WindowObject>> children;
  WindowProc proc = nullptr;
  intptr_t data = 0;
  const graphics::Font* font = nullptr;  // nullptr: the system font
  modules::Module* instance = nullptr;   // where the window's resources come from
  // Top-level windows only.
  ProgramId program = kShellProgram;
  Window* focus = nullptr;  // the descendant that has the focus
  int scrollY = 0;          // how far the content is scrolled up
  std::unique_ptr<WindowObject> menuBar;
  std::unique_ptr<WindowExtra> extra;

  ~WindowObject();
};

inline Window* HandleOf(const WindowObject* window) { return window ? window->handle : nullptr; }

template <class State>
State* StateOf(WindowObject* window) {
  return window ? dynamic_cast<State*>(window->extra.get()) : nullptr;
}
template <class State>
State* StateOf(Window* handle) {
  return StateOf<State>(Resolve(handle));
}

// A new window with a handle of its own until it is destroyed; nullptr when no handle is left.
// The caller puts it under its parent, its owner (a soft-key bar) or the list of top-level
// windows.
std::unique_ptr<WindowObject> NewWindow(WindowKind kind, std::u16string_view className,
                                        std::u16string_view text, WindowProc proc);

// The top-level window a window belongs to (a soft-key bar belongs to none but itself).
WindowObject* TopLevelOf(WindowObject* window);
bool IsTextClass(const WindowObject* window, std::u16string_view className);
// A window and its parents are all visible.
bool IsShown(const WindowObject* window);

// The class procedure and state of a known control class; nullptr for other classes.
struct ControlClass {
  std::u16string_view name;
  WindowProc proc;
  std::unique_ptr<WindowExtra> (*makeState)();
  bool takesFocus;
};
const ControlClass* FindControlClass(std::u16string_view name);
// Edit boxes, buttons and check boxes, list boxes and list views take the focus with up and
// down; statics, group boxes and up-down controls do not.
bool TakesFocus(const WindowObject* window);

// The next (step 1) or previous (step -1) child of a top-level window that can take the focus
// now, after `from` (nullptr: from the start or the end); nullptr when there is none.
WindowObject* NextFocusable(WindowObject* top, const WindowObject* from, int step);
// Scrolls a dialog so that the child and the label just above it are in view.
void ScrollIntoView(WindowObject* top, const WindowObject* child);

// A key press as a window's own keys: WM_KEYDOWN, WM_CHAR where the key types a character, then
// WM_KEYUP (only while the window still exists).
void SendKeyStrokes(Window* window, uint16_t key);
// The character a key types (digits, star, hash, backspace); 0 for none.
char16_t CharOfKey(uint16_t key);
// Takes and hands on input until `finished` holds; false when the input ended first.
bool RunModalLoop(const std::function<bool()>& finished);
// The program that runs now: the one whose windows new owner-less top-level windows belong to.
ProgramId CurrentProgram();
// Makes the program the running one for the life of the scope.
class ProgramScope {
 public:
  explicit ProgramScope(ProgramId program);
  ~ProgramScope();
  ProgramScope(const ProgramScope&) = delete;
  ProgramScope& operator=(const ProgramScope&) = delete;

 private:
  ProgramId previous_;
};

// The dialog manager: a key pressed in a dialog.
void DialogPressKey(Window* dialog, uint16_t key);
// A soft-key bar's part in a key press; false when the key is not the bar's.
bool MenuBarPressKey(Window* bar, uint16_t key);
std::vector<std::u16string> MenuBarLabels(Window* bar);
// A message box's message.
std::u16string MessageBoxText(Window* box);
// The items of an open menu.
std::vector<MenuItemState> MenuPopupItems(Window* popup);
// Every row of a report list, asked of its parent.
std::vector<std::vector<std::u16string>> ListViewRows(Window* list);
// Gives a static control its icon.
void SetStaticIcon(Window* control, icons::Icon icon);

}  // namespace platform::windows
