// The host side of the device's windows: the keypad's keys by name, the programs
// the windows belong to, the input the emulator feeds in and the top loop that hands it on,
// painting whole frames on the screen and a description of what is shown.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windows.h"

namespace platform::windows {

// ---- Keys by name -----------------------------------------------------------------------------

// A key of the keypad by the name that the emulator's keys, its web page and the tests give it.
struct NamedKey {
  std::string_view name;
  uint16_t code = 0;
};
// Every key of the keypad, in the keypad's order: the navigation keys and action, the soft keys,
// back and home, the digits, star and hash.
std::span<const NamedKey> NamedKeys();
// nullopt for a name or code that no key of the keypad has.
std::optional<uint16_t> KeyCodeOf(std::string_view name);
std::optional<std::string_view> KeyNameOf(uint16_t code);

// ---- Programs ---------------------------------------------------------------------------------

// Every top-level window belongs to a program. Program 0 is the phone's shell: the home screen and
// what it opens (its menus, the dialogs and message boxes of its plugins). A window opened over an
// owner belongs to the owner's program; any other to the program that runs at that moment: the
// one whose window the input being handed on goes to, or the one RunAsProgram runs.
using ProgramId = uint32_t;
constexpr ProgramId kShellProgram = 0;

// Runs body as the program: the top-level windows it opens without an owner belong to it.
void RunAsProgram(ProgramId program, const std::function<void()>& body);
ProgramId GetWindowProgram(Window* window);
// Ends the modal windows of the program (of every program when none is given) as their
// cancelling keys would, without asking their procedures: dialogs end with IDCANCEL, message
// boxes with the answer of their cancelling button, menus close. Each modal loop returns as soon
// as the loops inside it have returned, without waiting for more input.
void CancelModalWindows(std::optional<ProgramId> program);

// ---- Input ------------------------------------------------------------------------------------

struct InputEvent {
  enum class Kind { Key, Text };
  Kind kind = Kind::Key;
  uint16_t key = 0;     // a press: down, then up
  std::u16string text;  // characters typed into the focused edit box
};

void PostKey(uint16_t key);
void PostText(std::u16string_view text);
// Drops the input not taken yet.
void ClearInput();

// Called whenever a loop wants input and none is waiting. It may post more, block until some
// arrives, or end the process; true means "look again", false "no more input will come".
using IdleHook = std::function<bool()>;
void SetIdleHook(IdleHook hook);

// The next input, asking the idle hook while there is none; nullopt once the input has ended.
std::optional<InputEvent> NextInput();
// Hands the input to the front window: soft keys to its soft-key bar, a dialog's keys through
// the dialog manager to the focused control, everything else to the window's procedure as
// WM_KEYDOWN, WM_CHAR (digits, star, hash, backspace) and WM_KEYUP.
void DispatchInput(const InputEvent& input);
// Takes and hands on input until it ends: the top loop of the phone.
void RunMessageLoop();

// ---- Soft keys --------------------------------------------------------------------------------

// A soft key of a bar that the device's own windows (the shell's menus, message boxes) make
// without a module's resources: pressed, it sends its command to the bar's window. A key without
// a label shows nothing and does nothing.
struct SoftKey {
  std::u16string label;
  uint16_t command = 0;
};
// Gives the window a soft-key bar of the two keys, in place of the one it had; nullptr when the
// window does not exist.
Window* CreateSoftKeyBar(Window* owner, const SoftKey& left, const SoftKey& right);

// ---- Painting ---------------------------------------------------------------------------------

// A window changed, or the wait cursor came or went, since the last frame.
bool NeedsPaint();
// Paints a whole frame: clears the frame log, then every visible top-level window from the
// bottom to the front with its children, soft-key bar and title bar, then the wait cursor.
void PaintScreen(graphics::DeviceContext& dc);

// ---- What the screen shows --------------------------------------------------------------------

struct ControlState {
  int id = 0;
  // "static", "icon", "edit", "button", "checkbox", "groupbox", "spinner" (a list box with an
  // up-down buddy), "listbox", "listview", "updown", or the class name in lower case.
  std::string className;
  std::u16string text;  // a spinner's or list box's selected entry
  bool visible = false;
  bool enabled = false;
  bool focused = false;
  bool checked = false;
  int selection = -1;  // list boxes and spinners: the selected entry; list views: the focused row
  std::vector<std::u16string> items;              // list boxes and spinners: every entry
  std::vector<std::vector<std::u16string>> rows;  // list views: every row, a text per column
  Rect rect;                                      // on the screen
};

struct MenuItemState {
  uint32_t id = 0;
  std::u16string text;
  bool separator = false;
  bool enabled = false;
  bool highlighted = false;
  std::u16string icon;  // where the item's icon came from (icons::Icon::Source); empty: none
};

// Asked of a menu window that draws its items itself (the shell's Start menu) when the screen is
// described: lParam points to the std::vector<MenuItemState> to fill.
constexpr uint32_t WM_GETMENUITEMS = 0x8F01;

struct WindowState {
  std::string kind;  // "home", "program", "dialog", "menu", "messagebox"
  std::u16string title;
  std::u16string text;  // a message box's message
  Rect rect;
  std::vector<ControlState> controls;
  std::vector<std::u16string> softkeys;  // labels of the soft-key bar, left to right
  std::vector<MenuItemState> items;      // a menu's items
};

// The visible top-level windows, front to back. Report lists are asked for their rows.
std::vector<WindowState> DescribeWindows();
// The same as a JSON array (UTF-8), in the form of the emulator's --state "windows".
std::string DescribeWindowsJson();

}  // namespace platform::windows
