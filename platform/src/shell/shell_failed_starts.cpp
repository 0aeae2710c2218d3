// The shell's own word when it cannot start a file: a message box titled with the name of what was
// started that says what is missing. As a phone's shell does, it shows the message only after the
// call that asked for the start has returned, so that no caller is held inside its call by it.
#include "shell/shell_failed_starts.h"

#include <deque>

#include "platform/host/shell.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace platform::shell {

namespace {

constexpr std::u16string_view kShortcutExtension = u".lnk";

struct PendingMessage {
  std::u16string caption;
  std::u16string text;
};

std::deque<PendingMessage>& Pending() {
  static std::deque<PendingMessage> pending;
  return pending;
}

std::u16string_view LastName(std::u16string_view path) {
  const size_t slash = path.rfind(u'\\');
  return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

// The name the shell shows for what was started; a file that is not there by its last name.
std::u16string ShownName(std::u16string_view file) {
  std::u16string name;
  if (GetDisplayName(file, name)) return name;
  name = LastName(file);
  if (name.size() > kShortcutExtension.size() &&
      text::EqualNoCase(ExtensionOf(name), kShortcutExtension)) {
    name.resize(name.size() - kShortcutExtension.size());
  }
  return name;
}

std::u16string Quoted(std::u16string_view text) { return u"\"" + std::u16string(text) + u"\""; }

std::u16string MessageText(const FailedStart& failure) {
  switch (failure.reason) {
    case StartFailure::NotFound:
      return u"Cannot find " + Quoted(failure.subject) +
             u". Make sure the path and file name are correct.";
    case StartFailure::NoAssociation:
      return u"There is no program associated with " + Quoted(LastName(failure.subject)) + u".";
    case StartFailure::NotStarted:
      return Quoted(LastName(failure.subject)) + u" cannot be started.";
  }
  return {};
}

}  // namespace

void NoteFailedStart(std::u16string_view file, const FailedStart& failure) {
  Pending().push_back({ShownName(file), MessageText(failure)});
}

void ShowFailedStarts() {
  // Each message is taken off before it shows: a start from inside its loop adds to the queue.
  while (!Pending().empty()) {
    const PendingMessage message = std::move(Pending().front());
    Pending().pop_front();
    ui::ShowMessageBox(message.text, message.caption, ui::MB_OK | ui::MB_ICONEXCLAMATION);
  }
}

void ClearFailedStarts() { Pending().clear(); }

}  // namespace platform::shell
