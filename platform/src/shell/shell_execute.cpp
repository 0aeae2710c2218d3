// Starting files: programs directly, shortcuts through their target, documents through the program
// of their type. Arguments travel as data to the device's program runner, never through a host
// shell. A start that fails leaves the shell's message to be shown after the call.
#include <deque>
#include <utility>
#include <variant>

#include "platform/files.h"
#include "platform/host/shell.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "shell/shell_failed_starts.h"

namespace platform::shell {

namespace {

constexpr std::u16string_view kOpenVerb = u"Open";
constexpr std::u16string_view kProgramExtension = u".exe";
constexpr std::u16string_view kShortcutExtension = u".lnk";
constexpr std::u16string_view kFilePlaceholder = u"%1";
// Shortcuts may lead to shortcuts; a loop of them must still end.
constexpr int kMaxShortcutHops = 8;

struct ExecuteState {
  ProgramRunner runner;
  std::deque<Launch> launched;
};

ExecuteState& State() {
  static ExecuteState state;
  return state;
}

bool IsFile(std::u16string_view path) {
  uint32_t attributes = files::GetAttributes(path);
  return attributes != files::kInvalidAttributes && (attributes & files::kAttrDirectory) == 0;
}

std::u16string QuotedIfSpaced(std::u16string_view path) {
  std::u16string text(path);
  return text.find(u' ') == std::u16string::npos ? text : u"\"" + text + u"\"";
}

std::u16string JoinArgs(std::u16string_view first, std::u16string_view second) {
  if (first.empty()) return std::u16string(second);
  if (second.empty()) return std::u16string(first);
  return std::u16string(first) + u" " + std::u16string(second);
}

// The command's arguments with the file put in for "%1" (quoted when it holds spaces and the
// command does not quote it already), or after them when the command has no "%1".
std::u16string ArgumentsFor(std::u16string_view pattern, std::u16string_view file) {
  std::u16string args;
  bool placed = false;
  for (size_t at = 0; at < pattern.size();) {
    if (pattern.substr(at).starts_with(kFilePlaceholder)) {
      bool commandQuotes = at > 0 && pattern[at - 1] == u'"';
      args += commandQuotes ? std::u16string(file) : QuotedIfSpaced(file);
      at += kFilePlaceholder.size();
      placed = true;
    } else {
      args += pattern[at++];
    }
  }
  return placed ? args : JoinArgs(args, QuotedIfSpaced(file));
}

// "\Windows\iexplore.exe %1" or "\"\Program Files\Viewer.exe\" \"%1\"" applied to a file.
std::optional<Launch> CommandFor(std::u16string_view command, std::u16string_view file) {
  std::u16string_view program;
  std::u16string_view rest;
  if (command.starts_with(u'"')) {
    size_t close = command.find(u'"', 1);
    if (close == std::u16string_view::npos) return std::nullopt;
    program = command.substr(1, close - 1);
    rest = command.substr(close + 1);
  } else {
    size_t space = command.find(u' ');
    program = command.substr(0, space);
    if (space != std::u16string_view::npos) rest = command.substr(space + 1);
  }
  while (rest.starts_with(u' ')) rest.remove_prefix(1);
  if (program.empty()) return std::nullopt;
  return Launch{std::u16string(program), ArgumentsFor(rest, file)};
}

// What a file starts, or why it starts nothing.
using Resolved = std::variant<Launch, FailedStart>;

Resolved Resolve(std::u16string_view file, std::u16string_view parameters, int hops) {
  if (!IsFile(file)) {
    // A folder is there, but the shell opens files only.
    const bool folder = files::GetAttributes(file) != files::kInvalidAttributes;
    return FailedStart{folder ? StartFailure::NoAssociation : StartFailure::NotFound,
                       std::u16string(file)};
  }
  std::u16string_view extension = ExtensionOf(file);
  if (text::EqualNoCase(extension, kProgramExtension)) {
    return Launch{std::u16string(file), std::u16string(parameters)};
  }
  if (text::EqualNoCase(extension, kShortcutExtension)) {
    std::optional<Shortcut> shortcut = ReadShortcut(file);
    if (!shortcut || hops >= kMaxShortcutHops) {
      return FailedStart{StartFailure::NotStarted, std::u16string(file)};
    }
    return Resolve(shortcut->target, JoinArgs(shortcut->args, parameters), hops + 1);
  }
  std::optional<std::u16string> command = GetOpenCommand(extension);
  std::optional<Launch> launch = command ? CommandFor(*command, file) : std::nullopt;
  if (!launch) return FailedStart{StartFailure::NoAssociation, std::u16string(file)};
  if (!IsFile(launch->program)) return FailedStart{StartFailure::NotFound, launch->program};
  launch->args = JoinArgs(launch->args, parameters);
  return *launch;
}

void RecordStart(const Launch& launch) {
  std::deque<Launch>& launched = State().launched;
  launched.push_back(launch);
  while (launched.size() > kLaunchedKept) launched.pop_front();
  AddToLaunchHistory(launch);
}

}  // namespace

void SetProgramRunner(ProgramRunner runner) { State().runner = std::move(runner); }

bool Execute(std::u16string_view verb, std::u16string_view file, std::u16string_view parameters) {
  if (!verb.empty() && !text::EqualNoCase(verb, kOpenVerb)) return false;
  Resolved resolved = Resolve(file, parameters, 0);
  if (const FailedStart* failure = std::get_if<FailedStart>(&resolved)) {
    NoteFailedStart(file, *failure);
    return false;
  }
  const Launch launch = std::get<Launch>(std::move(resolved));
  // A copy: the program that starts may set another runner.
  ProgramRunner runner = State().runner;
  if (runner && !runner(launch.program, launch.args)) {
    NoteFailedStart(file, {StartFailure::NotStarted, launch.program});
    return false;
  }
  RecordStart(launch);
  return true;
}

std::vector<Launch> Launched() {
  const std::deque<Launch>& launched = State().launched;
  return {launched.begin(), launched.end()};
}

void ClearLaunched() { State().launched.clear(); }

}  // namespace platform::shell
