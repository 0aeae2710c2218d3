// The windows themselves: creation and destruction, parents, owners and the stack of top-level
// windows, procedures and messages, and the properties every window has.
#include <algorithm>
#include <unordered_set>

#include "platform/text.h"
#include "window_core.h"

namespace platform::windows {

namespace {

// Bottom to front; the home screen stays at the bottom.
std::vector<std::unique_ptr<Window>>& TopLevels() {
  static std::vector<std::unique_ptr<Window>> windows;
  return windows;
}

// Every window that exists, so that a stale handle is refused rather than followed.
std::unordered_set<const Window*>& Live() {
  static std::unordered_set<const Window*> live;
  return live;
}

// Child has no name of its own and drops out of the switch to the general "Window";
// CreateTopLevelWindow turns that kind away before it asks.
std::u16string_view ClassOfKind(WindowKind kind) {
  switch (kind) {
    case WindowKind::Home:
      return u"Home";
    case WindowKind::Program:
      return u"Program";
    case WindowKind::Dialog:
      return u"Dialog";
    case WindowKind::Menu:
      return u"Menu";
    case WindowKind::MessageBox:
      return u"MessageBox";
    case WindowKind::Child:
      break;
  }
  return u"Window";
}

// A window hears WM_DESTROY before its children, and its menu bar comes last. This has to run
// before Forget, because SendMessage delivers nothing to a window that has left the live set.
void SendDestroy(Window* window) {
  SendMessage(window, WM_DESTROY, 0, 0);
  for (auto& child : window->children) SendDestroy(child.get());
  if (window->menuBar) SendDestroy(window->menuBar.get());
}

// Takes the whole subtree out of the live set, since freeing a window frees its children and menu
// bar with it. From then on IsWindow refuses pointers to any of them.
void Forget(const Window* window) {
  Live().erase(window);
  for (const auto& child : window->children) Forget(child.get());
  if (window->menuBar) Forget(window->menuBar.get());
}

// Climbs the parent links from the window, so a window contains itself and a null window is
// contained by nothing.
bool Contains(const Window* ancestor, const Window* window) {
  for (; window; window = window->parent) {
    if (window == ancestor) return true;
  }
  return false;
}

// Takes the window out of whatever holds it and hands over its ownership.
std::unique_ptr<Window> Detach(Window* window) {
  // The list must hold the window, as the search result is used unchecked. The pointer is moved
  // out before the erase, so that erasing drops an empty slot and not the window itself.
  auto take = [window](std::vector<std::unique_ptr<Window>>& list) {
    auto found = std::find_if(list.begin(), list.end(),
                              [window](const auto& held) { return held.get() == window; });
    std::unique_ptr<Window> taken = std::move(*found);
    list.erase(found);
    return taken;
  };
  if (window->parent) return take(window->parent->children);
  // A menu bar has an owner but no parent and is not in the top-level stack, so it is looked for
  // here first. An owned dialog also has an owner, but is not its menu bar and is taken from the
  // stack below.
  if (window->owner && window->owner->menuBar.get() == window) {
    return std::move(window->owner->menuBar);
  }
  return take(TopLevels());
}

}  // namespace

// The window counts as live from here on, before the caller has put it in a list. A null procedure
// becomes DefWindowProc, and SetWindowProc refuses null, so SendMessage can call the procedure
// without checking it.
std::unique_ptr<Window> NewWindow(WindowKind kind, std::u16string_view className,
                                  std::u16string_view text, WindowProc proc) {
  auto window = std::make_unique<Window>();
  window->kind = kind;
  window->className = className;
  window->text = text;
  window->proc = proc ? proc : DefWindowProc;
  Live().insert(window.get());
  return window;
}

Window* CreateTopLevelWindow(WindowKind kind, std::u16string_view title, const Rect& rect,
                             WindowProc proc, Window* owner) {
  if (kind == WindowKind::Child) return nullptr;
  std::unique_ptr<Window> window = NewWindow(kind, ClassOfKind(kind), title, proc);
  window->rect = rect;
  window->visible = true;
  // An owner is a top-level window: given a button in a dialog, the dialog becomes the owner. A
  // stale owner counts as none, and the window then belongs to the running program instead of its
  // owner's.
  window->owner = IsWindow(owner) ? TopLevelOf(owner) : nullptr;
  window->program = window->owner ? window->owner->program : CurrentProgram();
  auto& windows = TopLevels();
  auto at = kind == WindowKind::Home ? windows.begin() : windows.end();
  // The raw pointer stays good when the vector grows or is reordered, as only the owning pointers
  // move and not the windows.
  Window* created = windows.insert(at, std::move(window))->get();
  InvalidateWindow(created);
  return created;
}

Window* CreateChildWindow(Window* parent, std::u16string_view className, std::u16string_view text,
                          uint32_t style, const Rect& rect, int id) {
  if (!IsWindow(parent)) return nullptr;
  // A known class supplies its own spelling of the name, its procedure and its state. An unknown
  // one is no failure: the window keeps the name it was given, runs DefWindowProc and has no extra
  // state.
  const ControlClass* known = FindControlClass(className);
  std::unique_ptr<Window> window = NewWindow(WindowKind::Child, known ? known->name : className,
                                             text, known ? known->proc : nullptr);
  if (known) window->extra = known->makeState();
  window->style = style;
  window->id = id;
  window->rect = rect;
  // The style only sets the starting values. ShowWindow and EnableWindow later change these flags
  // and leave the style bits as they were.
  window->visible = (style & WS_VISIBLE) != 0;
  window->enabled = (style & WS_DISABLED) == 0;
  window->parent = parent;
  window->instance = parent->instance;
  window->font = parent->font;
  Window* created = parent->children.emplace_back(std::move(window)).get();
  InvalidateWindow(created);
  return created;
}

// The order matters: WM_DESTROY goes out while the subtree is still live and linked, the focus is
// cleared while parents can still be followed, and only then is the window forgotten and detached.
bool DestroyWindow(Window* window) {
  if (!IsWindow(window)) return false;
  // Windows it owns stay (their own loops may still run) but forget it.
  for (auto& top : TopLevels()) {
    if (top->owner == window) top->owner = nullptr;
  }
  SendDestroy(window);
  Window* top = TopLevelOf(window);
  if (top != window && Contains(window, top->focus)) top->focus = nullptr;
  Forget(window);
  // Keeps the window's memory until the function returns; from here it is neither live nor in any
  // list.
  std::unique_ptr<Window> held = Detach(window);
  InvalidateWindow(nullptr);
  return true;
}

// Looks up the address without following it, so a pointer to a window already freed can be asked
// about.
bool IsWindow(Window* window) { return window && Live().count(window) != 0; }

Window* TopLevelOf(Window* window) {
  while (window && window->parent) window = window->parent;
  return window;
}

bool IsTextClass(const Window* window, std::u16string_view className) {
  return window && text::EqualNoCase(window->className, className);
}

// Null counts as shown, because the climb ends there; IsWindowVisible therefore checks the window
// first.
bool IsShown(Window* window) {
  for (; window; window = window->parent) {
    if (!window->visible) return false;
  }
  return true;
}

intptr_t SendMessage(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (!IsWindow(window)) return 0;
  return window->proc(window, message, wParam, lParam);
}

// Returns the procedure it replaces, so that the new one can pass messages on to it through
// CallWindowProc. As a window's procedure is never null, nullptr means that the change was
// refused.
WindowProc SetWindowProc(Window* window, WindowProc proc) {
  if (!IsWindow(window) || !proc) return nullptr;
  return std::exchange(window->proc, proc);
}

WindowProc GetWindowProc(Window* window) { return IsWindow(window) ? window->proc : nullptr; }

// Runs the given procedure, not the window's current one, which would call itself again if it used
// SendMessage to pass a message on.
intptr_t CallWindowProc(WindowProc proc, Window* window, uint32_t message, uintptr_t wParam,
                        intptr_t lParam) {
  if (!proc || !IsWindow(window)) return 0;
  return proc(window, message, wParam, lParam);
}

// The end of the line for messages: it keeps the text and the font and answers 0 to everything
// else. It uses the window unchecked, so calls should come through SendMessage or CallWindowProc.
intptr_t DefWindowProc(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case WM_SETTEXT:
      window->text = lParam ? reinterpret_cast<const char16_t*>(lParam) : u"";
      InvalidateWindow(window);
      return 1;
    case WM_GETTEXT: {
      if (wParam == 0 || !lParam) return 0;
      auto* buffer = reinterpret_cast<char16_t*>(lParam);
      // wParam is the buffer's size with the terminator: for "Hello" and a size of 4, three
      // characters are copied, the fourth place gets the null and 3 is returned.
      const size_t copied = std::min<size_t>(window->text.size(), wParam - 1);
      std::copy_n(window->text.begin(), copied, buffer);
      buffer[copied] = u'\0';
      return static_cast<intptr_t>(copied);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<intptr_t>(window->text.size());
    case WM_SETFONT:
      // The next frame shows it whether or not a redraw was asked for.
      window->font = reinterpret_cast<const graphics::Font*>(wParam);
      InvalidateWindow(window);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<intptr_t>(window->font);
  }
  return 0;
}

void SetWindowData(Window* window, intptr_t data) {
  if (IsWindow(window)) window->data = data;
}

intptr_t GetWindowData(Window* window) { return IsWindow(window) ? window->data : 0; }

// Child is also the answer for a window that does not exist, so check with IsWindow where the
// difference matters.
WindowKind GetWindowKind(Window* window) {
  return IsWindow(window) ? window->kind : WindowKind::Child;
}

std::u16string GetClassName(Window* window) {
  return IsWindow(window) ? window->className : std::u16string();
}

uint32_t GetWindowStyle(Window* window) { return IsWindow(window) ? window->style : 0; }

int GetDlgCtrlID(Window* window) { return IsWindow(window) ? window->id : 0; }

Window* GetParent(Window* window) { return IsWindow(window) ? window->parent : nullptr; }

Window* GetOwner(Window* window) { return IsWindow(window) ? window->owner : nullptr; }

// The list is a copy, so the caller may create or destroy children while going through it, but a
// pointer in it can go stale on the way.
std::vector<Window*> GetChildren(Window* parent) {
  std::vector<Window*> children;
  if (!IsWindow(parent)) return children;
  for (const auto& child : parent->children) children.push_back(child.get());
  return children;
}

bool PlaceAfter(Window* window, Window* sibling) {
  if (!IsWindow(window) || !IsWindow(sibling) || window == sibling || !window->parent ||
      window->parent != sibling->parent) {
    return false;
  }
  auto& list = window->parent->children;
  std::unique_ptr<Window> moved = Detach(window);
  // The sibling is searched for after the window is taken out, since that can shift its position.
  // Moving A after C in A, B, C leaves B, C, finds C at index 1 and inserts at 2, giving B, C, A.
  auto after = std::find_if(list.begin(), list.end(),
                            [sibling](const auto& held) { return held.get() == sibling; });
  list.insert(after + 1, std::move(moved));
  InvalidateWindow(window);
  return true;
}

bool SetWindowText(Window* window, std::u16string_view text) {
  if (!IsWindow(window)) return false;
  // WM_SETTEXT carries a bare pointer and expects a terminator, which a view need not have. The
  // copy lives until the message has been handled.
  const std::u16string terminated(text);
  return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<intptr_t>(terminated.c_str())) != 0;
}

std::u16string GetWindowText(Window* window) {
  if (!IsWindow(window)) return {};
  const intptr_t length = SendMessage(window, WM_GETTEXTLENGTH, 0, 0);
  // One place more than the length, for the terminator: a text of 5 characters asks with a size of
  // 6. The text is fetched by messages so that a replaced procedure can give its own answer.
  std::u16string text(static_cast<size_t>(std::max<intptr_t>(length, 0)) + 1, u'\0');
  const intptr_t copied =
      SendMessage(window, WM_GETTEXT, text.size(), reinterpret_cast<intptr_t>(text.data()));
  text.resize(static_cast<size_t>(std::clamp<intptr_t>(copied, 0, length)));
  return text;
}

// Returns whether the window was visible before, not whether the call worked; false also stands
// for a window that does not exist.
bool ShowWindow(Window* window, bool shown) {
  if (!IsWindow(window)) return false;
  const bool was = window->visible;
  window->visible = shown;
  InvalidateWindow(window);
  return was;
}

bool IsWindowVisible(Window* window) { return IsWindow(window) && IsShown(window); }

bool EnableWindow(Window* window, bool enabled) {
  if (!IsWindow(window)) return false;
  const bool was = window->enabled;
  window->enabled = enabled;
  InvalidateWindow(window);
  return was;
}

// Looks at the window's own flag alone; a disabled parent does not count.
bool IsWindowEnabled(Window* window) { return IsWindow(window) && window->enabled; }

std::vector<Window*> GetTopLevelWindows() {
  std::vector<Window*> windows;
  for (const auto& window : TopLevels()) windows.push_back(window.get());
  return windows;
}

// The front of the stack is the end of the vector, so the search runs backwards and passes over
// hidden windows.
Window* GetForegroundWindow() {
  const auto& windows = TopLevels();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if ((*it)->visible) return it->get();
  }
  return nullptr;
}

bool SetForegroundWindow(Window* window) {
  if (!IsWindow(window) || window->parent || window->kind == WindowKind::Child) return false;
  // The window and, above it, the windows it owns (and theirs), each group in its old order.
  std::vector<Window*> raised{window};
  // The list grows while it is walked, which is why it goes by index. If A owns B and B owns C, it
  // becomes A, then A, B, then A, B, C.
  for (size_t i = 0; i < raised.size(); ++i) {
    for (const auto& top : TopLevels()) {
      if (top->owner == raised[i]) raised.push_back(top.get());
    }
  }
  auto& windows = TopLevels();
  // Windows that are not raised go to the bottom part and the raised ones end up in front. With B
  // owned by A, raising A in Home, A, B, D gives Home, D, A, B.
  std::stable_partition(windows.begin(), windows.end(), [&raised](const auto& top) {
    return std::find(raised.begin(), raised.end(), top.get()) == raised.end();
  });
  InvalidateWindow(window);
  return true;
}

// Searches from the front, so the uppermost of several matches wins. The class is compared without
// regard to case, the title exactly, and hidden windows are passed over.
Window* FindWindow(std::u16string_view className, std::u16string_view title) {
  const auto& windows = TopLevels();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    Window* window = it->get();
    if (window->visible && IsTextClass(window, className) && window->text == title) return window;
  }
  return nullptr;
}

}  // namespace platform::windows
