// Message boxes: a full-screen window with the caption in the title bar, the style's icon beside
// the message, and the box's buttons on the two soft keys of its bar.
#include "windows/window_chrome.h"

namespace platform::windows {

namespace {

constexpr int kMargin = 6;
constexpr int kIconSide = 24;

// What the soft keys and Back answer. Boxes with three buttons keep the third on Back.
struct Buttons {
  std::u16string_view left;
  int leftAnswer;
  std::u16string_view right;
  int rightAnswer;
  int backAnswer;
};

// Maps the button bits of the style to labels and answers. For MB_YESNOCANCEL the left key answers
// IDYES, the right IDNO and Back IDCANCEL; MB_ABORTRETRYIGNORE leaves Abort to Back without a
// label.
Buttons ButtonsOf(uint32_t style) {
  switch (style & ui::MB_TYPEMASK) {
    case ui::MB_OKCANCEL:
      return {u"OK", IDOK, u"Cancel", IDCANCEL, IDCANCEL};
    case ui::MB_ABORTRETRYIGNORE:
      return {u"Retry", ui::IDRETRY, u"Ignore", ui::IDIGNORE, ui::IDABORT};
    case ui::MB_YESNOCANCEL:
      return {u"Yes", IDYES, u"No", IDNO, IDCANCEL};
    // With no Cancel among the choices, Back counts as No.
    case ui::MB_YESNO:
      return {u"Yes", IDYES, u"No", IDNO, IDNO};
    case ui::MB_RETRYCANCEL:
      return {u"Retry", ui::IDRETRY, u"Cancel", IDCANCEL, IDCANCEL};
  }
  // MB_OK and unknown button types: one labelled key, and Back answers the same as OK.
  return {u"OK", IDOK, u"", 0, IDOK};
}

// Owned by the window's extra. The modal loop in MessageBox polls ended, and answer means
// something only once ended is set.
struct MessageBoxState : WindowExtra {
  std::u16string message;
  uint32_t style = 0;
  bool ended = false;
  int answer = 0;

  bool CancelModal(Window* box) override;
};

struct IconLook {
  COLORREF colour;
  std::u16string_view mark;
};

// No icon bits give nullopt, and Paint then leaves the message the full width.
std::optional<IconLook> IconOf(uint32_t style) {
  switch (style & ui::MB_ICONMASK) {
    case ui::MB_ICONHAND:
      return IconLook{graphics::Rgb(0xC8, 0x1E, 0x1E), u"X"};
    case ui::MB_ICONQUESTION:
      return IconLook{graphics::Rgb(0x1E, 0x5A, 0xC8), u"?"};
    case ui::MB_ICONEXCLAMATION:
      return IconLook{graphics::Rgb(0xE6, 0xA0, 0x00), u"!"};
    case ui::MB_ICONASTERISK:
      return IconLook{graphics::Rgb(0x1E, 0x5A, 0xC8), u"i"};
  }
  return std::nullopt;
}

// Only records the answer and hides the box. Destroying it is left to MessageBox, which still has
// to read the answer from this state. The box must be a live window here.
void Answer(Window* box, MessageBoxState& state, int answer) {
  state.ended = true;
  state.answer = answer;
  Lookup(box)->visible = false;
  InvalidateWindow(box);
}

// Cancelling from outside gives the same answer as the Back key.
bool MessageBoxState::CancelModal(Window* box) {
  Answer(box, *this, ButtonsOf(style).backAnswer);
  return true;
}

// The soft keys are the box's bar's; action presses the left one.
void OnKey(Window* box, MessageBoxState& state, uint16_t key) {
  const Buttons buttons = ButtonsOf(state.style);
  if (key == VK_TACTION) Answer(box, state, buttons.leftAnswer);
  if (key == VK_TBACK) Answer(box, state, buttons.backAnswer);
}

void Paint(Window* box, const MessageBoxState& state, graphics::DeviceContext& dc) {
  const Rect rect = GetWindowRect(box);
  dc.FillSolid(rect, chrome::kBody);
  Rect text{rect.left + kMargin, rect.top + kMargin, rect.right - kMargin, rect.bottom - kMargin};
  if (const std::optional<IconLook> icon = IconOf(state.style)) {
    const Rect mark{text.left, text.top, text.left + kIconSide, text.top + kIconSide};
    dc.FillSolid(mark, icon->colour);
    chrome::DrawLabel(dc, icon->mark, mark, chrome::kHighlightText, chrome::BarFont(true),
                      graphics::DT_SINGLELINE | graphics::DT_CENTER | graphics::DT_VCENTER);
    // The message starts beside the icon: in a box at left 0 the icon spans 6 to 30 and the text
    // begins at 36.
    text.left = mark.right + kMargin;
  }
  // DT_NOPREFIX keeps an ampersand in the message as a plain character.
  chrome::DrawLabel(dc, state.message, text, chrome::kText, chrome::BarFont(false),
                    graphics::DT_WORDBREAK | graphics::DT_NOPREFIX);
}

// Keys and commands stop here, also keys that OnKey ignores. Before MessageBox attaches the state,
// everything takes the default handling.
intptr_t MessageBoxProc(Window* box, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  MessageBoxState* state = StateOf<MessageBoxState>(box);
  if (state && message == WM_KEYDOWN) {
    OnKey(box, *state, static_cast<uint16_t>(wParam));
    return 0;
  }
  if (state && message == WM_COMMAND) {
    // The soft keys were created with their answers as command ids, so the id is the answer.
    Answer(box, *state, CommandId(wParam));
    return 0;
  }
  if (state && message == WM_PAINT) {
    Paint(box, *state, *reinterpret_cast<graphics::DeviceContext*>(wParam));
    return 0;
  }
  return DefWindowProc(box, message, wParam, lParam);
}

}  // namespace

int MessageBox(Window* owner, std::u16string_view text, std::u16string_view caption,
               uint32_t style) {
  Window* box =
      CreateTopLevelWindow(WindowKind::MessageBox, caption.empty() ? u"Message" : caption,
                           GetWorkArea(), MessageBoxProc, owner ? owner : GetForegroundWindow());
  WindowObject* window = Lookup(box);
  // Without a window no loop runs, and 0 stands for no answer.
  if (!window) return 0;
  auto state = std::make_unique<MessageBoxState>();
  state->message = text;
  state->style = style;
  // Kept because state is empty after the move; the object stays at the same address for as long
  // as the window keeps it.
  MessageBoxState* shown = state.get();
  window->extra = std::move(state);
  const Buttons buttons = ButtonsOf(style);
  CreateSoftKeyBar(box, {std::u16string(buttons.left), static_cast<uint16_t>(buttons.leftAnswer)},
                   {std::u16string(buttons.right), static_cast<uint16_t>(buttons.rightAnswer)});
  // IsWindow is tested first, since shown must not be read once the window and its state are gone.
  const bool finished = RunModalLoop([box, shown] { return !IsWindow(box) || shown->ended; });
  // Read before DestroyWindow, which ends the state's life. If the loop stopped early or the box
  // was destroyed meanwhile, the caller gets the Back answer, such as IDNO for MB_YESNO.
  const int answer = finished && IsWindow(box) ? shown->answer : ButtonsOf(style).backAnswer;
  DestroyWindow(box);
  return answer;
}

std::u16string MessageBoxText(Window* box) {
  const MessageBoxState* state = StateOf<MessageBoxState>(box);
  return state ? state->message : std::u16string();
}

}  // namespace platform::windows
