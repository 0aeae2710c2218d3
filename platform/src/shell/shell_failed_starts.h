// What the shell notes when it cannot start a file, for the message it shows afterwards.
#pragma once

#include <string>
#include <string_view>

namespace platform::shell {

enum class StartFailure {
  NotFound,       // the file, its shortcut's target or the program of its type is not there
  NoAssociation,  // no program opens files of its type
  NotStarted,     // a damaged shortcut, or a program module that does not start
};

struct FailedStart {
  StartFailure reason = StartFailure::NotFound;
  std::u16string subject;  // the path the message names
};

// Kept until ShowFailedStarts (platform/host/shell.h) shows it.
void NoteFailedStart(std::u16string_view file, const FailedStart& failure);

}  // namespace platform::shell
