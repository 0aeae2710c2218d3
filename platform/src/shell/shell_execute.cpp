// Starting files: programs directly, shortcuts through their target, documents through the program
// of their type. Arguments travel as data to the device's program runner, never through a host
// shell.
#include <deque>
#include <utility>

#include "platform/files.h"
#include "platform/host/shell.h"
#include "platform/shell.h"
#include "platform/text.h"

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

std::optional<Launch> Resolve(std::u16string_view file, std::u16string_view parameters, int hops) {
  if (!IsFile(file)) return std::nullopt;
  std::u16string_view extension = ExtensionOf(file);
  if (text::EqualNoCase(extension, kProgramExtension)) {
    return Launch{std::u16string(file), std::u16string(parameters)};
  }
  if (text::EqualNoCase(extension, kShortcutExtension)) {
    if (hops >= kMaxShortcutHops) return std::nullopt;
    std::optional<Shortcut> shortcut = ReadShortcut(file);
    if (!shortcut) return std::nullopt;
    return Resolve(shortcut->target, JoinArgs(shortcut->args, parameters), hops + 1);
  }
  std::optional<std::u16string> command = GetOpenCommand(extension);
  if (!command) return std::nullopt;
  std::optional<Launch> launch = CommandFor(*command, file);
  if (!launch || !IsFile(launch->program)) return std::nullopt;
  launch->args = JoinArgs(launch->args, parameters);
  return launch;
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
  std::optional<Launch> launch = Resolve(file, parameters, 0);
  if (!launch) return false;
  // A copy: the program that starts may set another runner.
  ProgramRunner runner = State().runner;
  if (runner && !runner(launch->program, launch->args)) return false;
  RecordStart(*launch);
  return true;
}

std::vector<Launch> Launched() {
  const std::deque<Launch>& launched = State().launched;
  return {launched.begin(), launched.end()};
}

void ClearLaunched() { State().launched.clear(); }

}  // namespace platform::shell
