// The known control classes by name, and what the controls share.
#include <array>

#include "controls/control_procs.h"
#include "platform/text.h"

namespace platform::windows {

// Finds a control class by name, ignoring case, in a static table, and gives the controls shared
// ways to notify their parent and test for focus. The returned pointer stays valid, as the table
// is static; an unknown name gives null.
const ControlClass* FindControlClass(std::u16string_view name) {
  static const std::array<ControlClass, 6> kClasses{{
      {u"Button", ButtonProc, MakeButtonState, true},
      {u"Edit", EditProc, MakeEditState, true},
      {u"Static", StaticProc, MakeStaticState, false},
      {u"ListBox", ListBoxProc, MakeListBoxState, true},
      {u"SysListView32", ListViewProc, MakeListViewState, true},
      {u"msctls_updown32", UpDownProc, MakeUpDownState, false},
  }};
  for (const ControlClass& known : kClasses) {
    if (text::EqualNoCase(known.name, name)) return &known;
  }
  return nullptr;
}

void NotifyParent(const WindowObject* control, uint16_t code) {
  // The low 16 bits carry the control's id and the bits above them the code: id 5 with code 1
  // gives 0x10005.
  const uintptr_t command = static_cast<uint16_t>(control->id) | uintptr_t{code} << 16;
  SendMessage(HandleOf(control->parent), WM_COMMAND, command,
              reinterpret_cast<intptr_t>(control->handle));
}

bool HasFocus(WindowObject* control) {
  const WindowObject* top = TopLevelOf(control);
  return top && top->focus == control->handle;
}

}  // namespace platform::windows
