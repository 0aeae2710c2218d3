// The windows themselves: creation and destruction, parents, owners and the stack of top-level
// windows, procedures and messages, and the properties every window has.
#include <algorithm>

#include "platform/text.h"
#include "windows/window_core.h"

namespace platform::windows {

namespace {

// Bottom to front; the home screen stays at the bottom.
std::vector<std::unique_ptr<WindowObject>>& TopLevels() {
  // Owns the top-level windows. Children are owned by their parent's list and a menu bar by its
  // owner's menuBar, so each window has exactly one holder, which Detach has to find.
  static std::vector<std::unique_ptr<WindowObject>> windows;
  return windows;
}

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

// By handle, so that a procedure that destroys windows while it hears of this leaves nothing
// dangling behind; each window is marked first, so that none is destroyed twice from within.
void SendDestroy(Window* window) {
  WindowObject* heard = Lookup(window);
  if (!heard) return;
  heard->destroying = true;
  SendMessage(window, WM_DESTROY, 0, 0);
  // Gathered after WM_DESTROY, so that children the procedure added or removed while handling it
  // are taken as they now are.
  std::vector<Window*> others = GetChildren(window);
  if (const WindowObject* object = Lookup(window); object && object->menuBar) {
    others.push_back(object->menuBar->handle);
  }
  for (Window* other : others) SendDestroy(other);
}

// A window contains itself. A null window is contained in nothing, which covers a top-level window
// without a focused control.
bool Contains(const WindowObject* ancestor, const WindowObject* window) {
  for (; window; window = window->parent) {
    if (window == ancestor) return true;
  }
  return false;
}

// Takes the window out of whatever holds it and hands over its ownership.
std::unique_ptr<WindowObject> Detach(WindowObject* window) {
  auto take = [window](std::vector<std::unique_ptr<WindowObject>>& list) {
    auto found = std::find_if(list.begin(), list.end(),
                              [window](const auto& held) { return held.get() == window; });
    // The window must be in the list. Moving it out leaves an empty pointer behind, which is
    // erased at once.
    std::unique_ptr<WindowObject> taken = std::move(*found);
    list.erase(found);
    return taken;
  };
  if (window->parent) return take(window->parent->children);
  // Having an owner is not enough: owned dialogs stand in the stack too. Only the window in the
  // owner's menuBar slot is taken from there.
  if (window->owner && window->owner->menuBar.get() == window) {
    return std::move(window->owner->menuBar);
  }
  return take(TopLevels());
}

}  // namespace

// The window's own handle is retired first; its children and menu bar are destroyed after this
// body and retire theirs in turn.
WindowObject::~WindowObject() { RemoveHandle(handle); }

// The caller owns the result and must place it in a list or slot. Every window gets a procedure,
// DefWindowProc if none is given, and SetWindowProc refuses nullptr, so SendMessage can call it
// unchecked.
std::unique_ptr<WindowObject> NewWindow(WindowKind kind, std::u16string_view className,
                                        std::u16string_view text, WindowProc proc) {
  auto window = std::make_unique<WindowObject>();
  window->handle = AddHandle(window.get());
  // The unfinished object is destroyed here, so RemoveHandle is also called with nullptr.
  if (!window->handle) return nullptr;
  window->kind = kind;
  window->className = className;
  window->text = text;
  window->proc = proc ? proc : DefWindowProc;
  return window;
}

Window* CreateTopLevelWindow(WindowKind kind, std::u16string_view title, const Rect& rect,
                             WindowProc proc, Window* owner) {
  WindowObject* ownedBy = owner ? Resolve(owner) : nullptr;
  // An owner handle that no longer names a window fails the call rather than giving a window
  // without an owner.
  if (kind == WindowKind::Child || (owner && !ownedBy)) return nullptr;
  std::unique_ptr<WindowObject> window = NewWindow(kind, ClassOfKind(kind), title, proc);
  if (!window) return nullptr;
  window->rect = rect;
  window->visible = true;
  // Owners are kept as top-level windows: when a button in a dialog is passed, the dialog becomes
  // the owner.
  window->owner = TopLevelOf(ownedBy);
  // An owned window belongs to its owner's program, even when another program is running as it is
  // created.
  window->program = window->owner ? window->owner->program : CurrentProgram();
  auto& windows = TopLevels();
  auto at = kind == WindowKind::Home ? windows.begin() : windows.end();
  // The handle is read through the inserted element, since `window` is empty after the move.
  Window* created = windows.insert(at, std::move(window))->get()->handle;
  InvalidateWindow(created);
  return created;
}

Window* CreateChildWindow(Window* parentHandle, std::u16string_view className,
                          std::u16string_view text, uint32_t style, const Rect& rect, int id) {
  WindowObject* parent = Resolve(parentHandle);
  if (!parent) return nullptr;
  const ControlClass* known = FindControlClass(className);
  // An unknown class still gives a window, with the default procedure and the name as passed; a
  // known one stores the name from its class entry, whatever spelling was asked for.
  std::unique_ptr<WindowObject> window = NewWindow(
      WindowKind::Child, known ? known->name : className, text, known ? known->proc : nullptr);
  if (!window) return nullptr;
  if (known) window->extra = known->makeState();
  window->style = style;
  window->id = id;
  window->rect = rect;
  window->visible = (style & WS_VISIBLE) != 0;
  window->enabled = (style & WS_DISABLED) == 0;
  window->parent = parent;
  window->instance = parent->instance;
  // Copied once: a font the parent gets later is not passed on from here.
  window->font = parent->font;
  Window* created = parent->children.emplace_back(std::move(window))->handle;
  InvalidateWindow(created);
  return created;
}

// Works in two steps: first the whole subtree hears WM_DESTROY while its handles still resolve,
// then the window is unlinked and freed. False means that the handle names nothing or that its
// destruction is already under way.
bool DestroyWindow(Window* handle) {
  WindowObject* destroyed = Resolve(handle);
  // A window already on its way out is not destroyed a second time from within.
  if (!destroyed || destroyed->destroying) return false;
  SendDestroy(handle);
  // A procedure may have destroyed the window while it heard of it.
  WindowObject* window = Lookup(handle);
  if (!window) return true;
  // Windows it owns stay (their own loops may still run) but forget it.
  for (auto& top : TopLevels()) {
    if (top->owner == window) top->owner = nullptr;
  }
  WindowObject* top = TopLevelOf(window);
  // Must come before Detach, while the parent links still lead from the focused control up to the
  // destroyed window.
  if (top != window && Contains(window, Lookup(top->focus))) top->focus = nullptr;
  // Holds the window until the function returns, so that it is out of every list before its
  // destructor runs.
  std::unique_ptr<WindowObject> held = Detach(window);
  InvalidateWindow(nullptr);
  return true;
}

bool IsWindow(Window* window) { return Resolve(window) != nullptr; }

// Follows parents, not owners: a dialog owned by a program window is its own top level. nullptr
// gives nullptr.
WindowObject* TopLevelOf(WindowObject* window) {
  while (window && window->parent) window = window->parent;
  return window;
}

bool IsTextClass(const WindowObject* window, std::u16string_view className) {
  return window && text::EqualNoCase(window->className, className);
}

// One hidden ancestor hides the window, whatever its own flag says. nullptr counts as shown, so
// IsWindowVisible checks the window first.
bool IsShown(const WindowObject* window) {
  for (; window; window = window->parent) {
    if (!window->visible) return false;
  }
  return true;
}

// Calls the procedure directly and returns its answer; nothing is queued. The window may be gone
// afterwards, so callers that go on must look the handle up again. A dead handle gives 0, which a
// procedure may also answer.
intptr_t SendMessage(Window* handle, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  const WindowObject* window = Resolve(handle);
  if (!window) return 0;
  return window->proc(handle, message, wParam, lParam);
}

// Returns the replaced procedure, so that the new one can pass messages on to it through
// CallWindowProc.
WindowProc SetWindowProc(Window* handle, WindowProc proc) {
  WindowObject* window = Resolve(handle);
  if (!window || !proc) return nullptr;
  return std::exchange(window->proc, proc);
}

WindowProc GetWindowProc(Window* handle) {
  const WindowObject* window = Resolve(handle);
  return window ? window->proc : nullptr;
}

intptr_t CallWindowProc(WindowProc proc, Window* window, uint32_t message, uintptr_t wParam,
                        intptr_t lParam) {
  if (!proc || !IsWindow(window)) return 0;
  return proc(window, message, wParam, lParam);
}

intptr_t DefWindowProc(Window* handle, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  WindowObject* window = Resolve(handle);
  if (!window) return 0;
  switch (message) {
    case WM_SETTEXT:
      window->text = lParam ? reinterpret_cast<const char16_t*>(lParam) : u"";
      InvalidateWindow(handle);
      return 1;
    case WM_GETTEXT: {
      // The size counts the terminator, so 0 leaves no room even for that, and subtracting 1 from
      // it would wrap around.
      if (wParam == 0 || !lParam) return 0;
      auto* buffer = reinterpret_cast<char16_t*>(lParam);
      // With the text "Hello" and a size of 4, "Hel" and the terminator are written and 3 is
      // returned.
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
      InvalidateWindow(handle);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<intptr_t>(window->font);
  }
  return 0;
}

void SetWindowData(Window* handle, intptr_t data) {
  if (WindowObject* window = Resolve(handle)) window->data = data;
}

intptr_t GetWindowData(Window* handle) {
  const WindowObject* window = Resolve(handle);
  return window ? window->data : 0;
}

WindowKind GetWindowKind(Window* handle) {
  const WindowObject* window = Resolve(handle);
  // A dead handle also gives Child, so the answer alone does not prove that the window exists.
  return window ? window->kind : WindowKind::Child;
}

std::u16string GetClassName(Window* handle) {
  const WindowObject* window = Resolve(handle);
  return window ? window->className : std::u16string();
}

uint32_t GetWindowStyle(Window* handle) {
  const WindowObject* window = Resolve(handle);
  return window ? window->style : 0;
}

int GetDlgCtrlID(Window* handle) {
  const WindowObject* window = Resolve(handle);
  return window ? window->id : 0;
}

Window* GetParent(Window* handle) {
  const WindowObject* window = Resolve(handle);
  return window ? HandleOf(window->parent) : nullptr;
}

Window* GetOwner(Window* handle) {
  const WindowObject* window = Resolve(handle);
  return window ? HandleOf(window->owner) : nullptr;
}

// A copy of the handles, so that callers may send messages that create or destroy children while
// they walk it.
std::vector<Window*> GetChildren(Window* handle) {
  std::vector<Window*> children;
  const WindowObject* parent = Resolve(handle);
  if (!parent) return children;
  for (const auto& child : parent->children) children.push_back(child->handle);
  return children;
}

// Moves the window directly behind its sibling in the parent's list, so that it is painted after
// it: with A, B, C, placing A after C gives B, C, A. Windows with different parents, top-level
// windows and a window paired with itself are refused.
bool PlaceAfter(Window* handle, Window* siblingHandle) {
  WindowObject* window = Resolve(handle);
  const WindowObject* sibling = window ? Resolve(siblingHandle) : nullptr;
  if (!sibling || window == sibling || !window->parent || window->parent != sibling->parent) {
    return false;
  }
  auto& list = window->parent->children;
  std::unique_ptr<WindowObject> moved = Detach(window);
  // Looked for only after Detach, whose erase shifts the elements.
  auto after = std::find_if(list.begin(), list.end(),
                            [sibling](const auto& held) { return held.get() == sibling; });
  list.insert(after + 1, std::move(moved));
  InvalidateWindow(handle);
  return true;
}

bool SetWindowText(Window* window, std::u16string_view text) {
  if (!IsWindow(window)) return false;
  // The view need not end in a terminator, but WM_SETTEXT carries only a pointer, so a terminated
  // copy is sent.
  const std::u16string terminated(text);
  return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<intptr_t>(terminated.c_str())) != 0;
}

std::u16string GetWindowText(Window* window) {
  if (!IsWindow(window)) return {};
  const intptr_t length = SendMessage(window, WM_GETTEXTLENGTH, 0, 0);
  // One unit more for the terminator: a length of 5 makes a buffer of 6, and 6 is the size passed
  // on.
  std::u16string text(static_cast<size_t>(std::max<intptr_t>(length, 0)) + 1, u'\0');
  const intptr_t copied =
      SendMessage(window, WM_GETTEXT, text.size(), reinterpret_cast<intptr_t>(text.data()));
  // The procedure may copy less than it announced; the text is cut to what it reports, and never
  // beyond the announced length.
  text.resize(static_cast<size_t>(std::clamp<intptr_t>(copied, 0, length)));
  return text;
}

// Returns whether the window's own flag was set before. Since the foreground window is the topmost
// visible one, hiding it hands the input to the visible window below.
bool ShowWindow(Window* handle, bool shown) {
  WindowObject* window = Resolve(handle);
  if (!window) return false;
  const bool was = window->visible;
  window->visible = shown;
  InvalidateWindow(handle);
  return was;
}

bool IsWindowVisible(Window* handle) {
  const WindowObject* window = Resolve(handle);
  return window && IsShown(window);
}

bool EnableWindow(Window* handle, bool enabled) {
  WindowObject* window = Resolve(handle);
  if (!window) return false;
  const bool was = window->enabled;
  window->enabled = enabled;
  InvalidateWindow(handle);
  return was;
}

bool IsWindowEnabled(Window* handle) {
  const WindowObject* window = Resolve(handle);
  return window && window->enabled;
}

std::vector<Window*> GetTopLevelWindows() {
  std::vector<Window*> windows;
  for (const auto& window : TopLevels()) windows.push_back(window->handle);
  return windows;
}

Window* GetForegroundWindow() {
  const auto& windows = TopLevels();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if ((*it)->visible) return (*it)->handle;
  }
  return nullptr;
}

bool SetForegroundWindow(Window* handle) {
  WindowObject* window = Resolve(handle);
  if (!window || window->parent || window->kind == WindowKind::Child) return false;
  // The window and, above it, the windows it owns (and theirs), each group in its old order.
  std::vector<const WindowObject*> raised{window};
  // The list grows while it is walked, so windows owned by owned windows are found too. It goes by
  // index because push_back may move the elements.
  for (size_t i = 0; i < raised.size(); ++i) {
    for (const auto& top : TopLevels()) {
      if (top->owner == raised[i]) raised.push_back(top.get());
    }
  }
  auto& windows = TopLevels();
  // Windows not raised go to the front of the list, that is, to the bottom. With Home, P, D owned
  // by P, and Q, raising P gives Home, Q, P, D.
  std::stable_partition(windows.begin(), windows.end(), [&raised](const auto& top) {
    return std::find(raised.begin(), raised.end(), top.get()) == raised.end();
  });
  InvalidateWindow(handle);
  return true;
}

// Searches from the front, so the topmost match wins. The class is compared without regard to
// case, the title exactly, and hidden windows are passed over.
Window* FindWindow(std::u16string_view className, std::u16string_view title) {
  const auto& windows = TopLevels();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    const WindowObject* window = it->get();
    if (window->visible && IsTextClass(window, className) && window->text == title) {
      return window->handle;
    }
  }
  return nullptr;
}

}  // namespace platform::windows
