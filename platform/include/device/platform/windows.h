// The device's windows: top-level windows stacked over the home screen, child controls, window
// procedures and messages, focus, modal loops, dialogs from DIALOG resources, soft-key bars,
// message boxes and painting. What feeds the input in, paints whole frames and describes what is
// shown is the host's (platform/host/windows.h).
//
// Everything runs on the one user-interface thread. The window system owns every window; a
// Window* is its handle, not its address. A handle names its window until the window is
// destroyed and never names another one after that: every window function refuses it then (as
// it refuses nullptr where a window is needed), with kErrorInvalidWindowHandle as LastError.
//
// Coordinates: a top-level window's rectangle is in screen pixels, a child's is in its parent's
// client coordinates. A dialog that is taller than its client area scrolls: its client
// coordinates are those of its content, and only the mapping to the screen moves.
//
// The screen: the title bar across the top, the work area, and the soft-key bar across the
// bottom. Dialogs and message boxes show their caption in the title bar and their soft keys in
// the soft-key bar; the home screen and programs paint the whole screen themselves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.h"
#include "platform/modules.h"
#include "platform/ui.h"

namespace platform::windows {

using graphics::Rect;

struct Window;  // opaque: the handle of a window
struct Menu;    // a menu of a soft-key bar; see menu_resources.h

// A window procedure; a dialog procedure has the same form and answers nonzero for the messages
// it handles.
using WindowProc = intptr_t (*)(Window* window, uint32_t message, uintptr_t wParam,
                                intptr_t lParam);
using DialogProc = WindowProc;

constexpr uint32_t kErrorInvalidWindowHandle = 1400;
// The error of this thread's last window function that was handed a window: 0 when the handle
// named a window, kErrorInvalidWindowHandle when it did not.
uint32_t LastError();

// Messages.
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_SETFOCUS = 0x0007;   // wParam: the window that lost the focus
constexpr uint32_t WM_KILLFOCUS = 0x0008;  // wParam: the window that gains it
constexpr uint32_t WM_SETTEXT = 0x000C;    // lParam: const char16_t*, zero-terminated
constexpr uint32_t WM_GETTEXT = 0x000D;    // wParam: buffer size, lParam: char16_t*
constexpr uint32_t WM_GETTEXTLENGTH = 0x000E;
// wParam: the screen's graphics::DeviceContext*. Draw in screen coordinates inside
// GetWindowRect; the clip rectangle is already the window's visible part. Children are painted
// after their parent by the window system.
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_SETFONT = 0x0030;  // wParam: const graphics::Font*, lParam: redraw
constexpr uint32_t WM_GETFONT = 0x0031;
constexpr uint32_t WM_NOTIFY = 0x004E;  // wParam: control id, lParam: NotifyHeader*
constexpr uint32_t WM_GETDLGCODE = 0x0087;
constexpr uint32_t WM_KEYDOWN = 0x0100;  // wParam: key code
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;        // wParam: the character
constexpr uint32_t WM_INITDIALOG = 0x0110;  // lParam: the dialog's parameter
// wParam: command id in the low 16 bits, notification code in the high 16 bits;
// lParam: the control, or 0 for soft keys and menus.
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_INITMENUPOPUP = 0x0117;  // wParam: Menu*, lParam: popup index
// wParam: 0; lParam: key code in the high 16 bits, MOD_KEYUP in the low ones on release.
constexpr uint32_t WM_HOTKEY = 0x0312;

constexpr uint32_t MOD_KEYUP = 0x1000;

// The command id of a WM_COMMAND, its notification code, and the key of a WM_HOTKEY.
constexpr int CommandId(uintptr_t wParam) { return static_cast<int>(wParam & 0xFFFF); }
constexpr int CommandCode(uintptr_t wParam) { return static_cast<int>(wParam >> 16 & 0xFFFF); }
constexpr uint16_t HotKeyCode(intptr_t lParam) {
  return static_cast<uint16_t>(static_cast<uintptr_t>(lParam) >> 16 & 0xFFFF);
}

// Answers to WM_GETDLGCODE: which keys a control wants instead of the dialog.
constexpr intptr_t DLGC_WANTARROWS = 0x0001;
constexpr intptr_t DLGC_WANTALLKEYS = 0x0004;
constexpr intptr_t DLGC_HASSETSEL = 0x0008;
constexpr intptr_t DLGC_WANTCHARS = 0x0080;

// Key codes of the phone's keypad and of a PC keyboard.
constexpr uint16_t VK_BACK = 0x08;  // backspace of a PC keyboard
constexpr uint16_t VK_RETURN = 0x0D;
constexpr uint16_t VK_ESCAPE = 0x1B;
constexpr uint16_t VK_PRIOR = 0x21;  // page up
constexpr uint16_t VK_NEXT = 0x22;   // page down
constexpr uint16_t VK_END = 0x23;
constexpr uint16_t VK_HOME = 0x24;
constexpr uint16_t VK_LEFT = 0x25;
constexpr uint16_t VK_UP = 0x26;
constexpr uint16_t VK_RIGHT = 0x27;
constexpr uint16_t VK_DOWN = 0x28;
constexpr uint16_t VK_DELETE = 0x2E;
constexpr uint16_t VK_TACTION = VK_RETURN;
constexpr uint16_t VK_TBACK = VK_ESCAPE;
constexpr uint16_t VK_THOME = 0x5B;
constexpr uint16_t VK_TSOFT1 = 0x70;
constexpr uint16_t VK_TSOFT2 = 0x71;
constexpr uint16_t VK_TSTAR = 0x77;
constexpr uint16_t VK_TPOUND = 0x78;
// Digits are their characters, '0' (0x30) to '9' (0x39).

// Window styles.
constexpr uint32_t WS_POPUP = 0x80000000;
constexpr uint32_t WS_CHILD = 0x40000000;
constexpr uint32_t WS_VISIBLE = 0x10000000;
constexpr uint32_t WS_DISABLED = 0x08000000;
constexpr uint32_t WS_CAPTION = 0x00C00000;
constexpr uint32_t WS_BORDER = 0x00800000;
constexpr uint32_t WS_VSCROLL = 0x00200000;
constexpr uint32_t WS_TABSTOP = 0x00010000;
constexpr uint32_t DS_SETFONT = 0x00000040;

using ui::IDCANCEL;
using ui::IDNO;
using ui::IDOK;
using ui::IDYES;

// ---- Windows ----------------------------------------------------------------------------------

enum class WindowKind { Child, Home, Program, Dialog, Menu, MessageBox };

// A top-level window over the others (the home screen always stays at the bottom). Top-level
// windows are visible from the start. nullptr when an owner is given but names no window.
Window* CreateTopLevelWindow(WindowKind kind, std::u16string_view title, const Rect& rect,
                             WindowProc proc, Window* owner = nullptr);
// A child window of a known class ("Button", "Edit", "Static", "ListBox", "SysListView32",
// "msctls_updown32", names compared without regard to case) gets that class's procedure; any
// other class a plain window. It is visible when the style has WS_VISIBLE, disabled with
// WS_DISABLED, and comes last among its siblings.
Window* CreateChildWindow(Window* parent, std::u16string_view className, std::u16string_view text,
                          uint32_t style, const Rect& rect, int id);
// Destroys the window, its children and its soft-key bar; each gets WM_DESTROY first, once. Windows
// it owns stay (their own modal loops may still run) and have no owner from then on. False for a
// window that is already being destroyed.
bool DestroyWindow(Window* window);
bool IsWindow(Window* window);

intptr_t SendMessage(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Replaces the window's procedure and gives the one it had.
WindowProc SetWindowProc(Window* window, WindowProc proc);
WindowProc GetWindowProc(Window* window);
intptr_t CallWindowProc(WindowProc proc, Window* window, uint32_t message, uintptr_t wParam,
                        intptr_t lParam);
// What every procedure does with the messages it leaves: texts, fonts.
intptr_t DefWindowProc(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// A value of the window's owner's choosing.
void SetWindowData(Window* window, intptr_t data);
intptr_t GetWindowData(Window* window);

WindowKind GetWindowKind(Window* window);
std::u16string GetClassName(Window* window);
uint32_t GetWindowStyle(Window* window);
int GetDlgCtrlID(Window* window);
Window* GetParent(Window* window);
Window* GetOwner(Window* window);
// The direct children in order (the order of a dialog's template).
std::vector<Window*> GetChildren(Window* parent);
// Moves a child directly after a sibling in its parent's order.
bool PlaceAfter(Window* window, Window* sibling);

bool SetWindowText(Window* window, std::u16string_view text);
std::u16string GetWindowText(Window* window);

// Showing or hiding moves, sizes and activates nothing.
bool ShowWindow(Window* window, bool shown);
bool IsWindowVisible(Window* window);
bool EnableWindow(Window* window, bool enabled);
bool IsWindowEnabled(Window* window);

// Top-level windows from the bottom (the home screen) to the front.
std::vector<Window*> GetTopLevelWindows();
// The top-level window that takes the input: the front visible one.
Window* GetForegroundWindow();
// Brings a top-level window to the front, together with the windows it owns (they stay over
// it); the home screen can come to the front too.
bool SetForegroundWindow(Window* window);
// The first visible top-level window of that class ("Dialog", ...) and title; nullptr if none.
Window* FindWindow(std::u16string_view className, std::u16string_view title);

// ---- Geometry ---------------------------------------------------------------------------------

// In screen pixels.
Rect GetWindowRect(Window* window);
// {0, 0, width, height}.
Rect GetClientRect(Window* window);
// A rectangle in the client coordinates of `from` in those of `to`; nullptr stands for the screen.
// A handle that names no window leaves the rectangle as it is.
Rect MapRect(Window* from, Window* to, const Rect& rect);
// Moves a child within its parent's client coordinates (a top-level window on the screen). Every
// frame paints the whole screen, so `repaint` changes nothing.
bool MoveWindow(Window* window, int x, int y, int width, int height, bool repaint);

// The screen minus the title bar and the soft-key bar.
Rect GetWorkArea();
int TitleBarHeight();
int MenuBarHeight();
// The width a list's vertical scroll mark takes at its right edge.
int ScrollBarWidth();
// Dialog units of a template in pixels, before a dialog scales its controls to the screen: a
// template 118 units wide is 177 pixels wide.
Rect DialogUnitsToPixels(const Rect& units);

// ---- Focus ------------------------------------------------------------------------------------

// Gives the focus to a window of a top-level window (WM_KILLFOCUS, then WM_SETFOCUS) and scrolls
// a dialog so that the window is in view. Gives the window that had the focus there.
Window* SetFocus(Window* window);
// The focused window of the front window, or nullptr.
Window* GetFocus();

// ---- Dialogs ----------------------------------------------------------------------------------

// Runs the DIALOG resource of the module as a modal dialog over the owner: WM_INITDIALOG with
// the parameter (answered nonzero, the first control that takes the focus gets it), then a loop
// of its own until EndDialog. Gives the dialog's result; -1 when the template is missing or
// malformed, the owner is given but names no window, or the input ended before the dialog did.
intptr_t DialogBox(modules::Module* module, uint32_t templateId, Window* owner, DialogProc proc,
                   intptr_t param);
// Ends a modal dialog's loop with a result; the dialog disappears at once.
bool EndDialog(Window* dialog, intptr_t result);
Window* GetDlgItem(Window* dialog, int id);
intptr_t SendDlgItemMessage(Window* dialog, int id, uint32_t message, uintptr_t wParam,
                            intptr_t lParam);

// The full-screen dialog initialisation: the dialog fills the work area, its caption shown in
// the title bar. Flags (SHIDIF_) are accepted as the shell takes them.
bool InitFullScreenDialog(Window* dialog, uint32_t flags);
constexpr uint32_t SHIDIF_DONEBUTTON = 0x0001;
constexpr uint32_t SHIDIF_SIZEDLGFULLSCREEN = 0x0004;
constexpr uint32_t SHIDIF_SIPDOWN = 0x0008;
constexpr uint32_t SHIDIF_WANTSCROLLBAR = 0x0040;  // taken by the newest platforms only
// The Back-key forwarding routine: hands a WM_HOTKEY of the Back key to the focused control as
// that control's own key (press: WM_KEYDOWN VK_BACK and WM_CHAR 0x08; release: WM_KEYUP), so that
// Back deletes in an edit box. Other messages are ignored. Gives whether a control took it.
bool SendBackToFocusWindow(uint32_t message, uintptr_t wParam, intptr_t lParam);

// ---- Soft-key bars ----------------------------------------------------------------------------

// Creates the soft-key bar of a window from the RCDATA resource barId of the module (and the
// MENU resource of the same number); nullptr when the bar resource is missing or malformed.
// The window owns the bar. Soft 1 and soft 2 press its buttons: a plain button sends its command
// to the window, a menu button sends WM_INITMENUPOPUP and opens its popup above the soft key.
Window* CreateMenuBar(Window* owner, modules::Module* instance, uint32_t barId);
Window* GetMenuBar(Window* owner);

// Bar message: wParam a key code, lParam mask | value << 16 of the bits below. With NOTIFY the
// bar reports the key (only VK_TBACK so far) to its window as WM_HOTKEY on press and release;
// with NODEFAULT the key is not treated as usual.
constexpr uint32_t SHCMBM_OVERRIDEKEY = 0x0593;
constexpr uint32_t SHMBOF_NODEFAULT = 0x1;
constexpr uint32_t SHMBOF_NOTIFY = 0x2;
constexpr intptr_t OverrideKeyFlags(uint32_t mask, uint32_t value) {
  return static_cast<intptr_t>(mask | value << 16);
}

// ---- Message boxes ----------------------------------------------------------------------------

// A modal message box over the front window: caption (empty: "Message"), text, the icon of the
// style (ui::MB_ICON...), its buttons on the soft keys (OK, or Yes and No, ...). Action presses
// the left soft key, Back the box's cancelling button. Gives the button pressed (IDOK, IDYES,
// IDNO, ...); the cancelling button when the input ends first; 0 when the owner is given but
// names no window.
int MessageBox(Window* owner, std::u16string_view text, std::u16string_view caption,
               uint32_t style);

// ---- Painting ---------------------------------------------------------------------------------

// Marks the screen as needing a new frame (every change of a window does that itself).
void InvalidateWindow(Window* window);

}  // namespace platform::windows
