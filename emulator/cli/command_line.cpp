/*
 * Turns the argument list into one Command variant or a UsageError, and builds the usage texts
 * from the table that command lookup also searches. ParseCommandLine handles help and version
 * first, then checks the command word, then lets ParseDeviceCommand take the device folder and
 * hand the remaining words to that command's parser. Those parsers share an ArgumentCursor passed
 * by value and write a mistake's reason into the caller's string before returning nullopt. Nothing
 * here looks at the device folder itself; its path is only stored in the result.
 */
#include "emulator/cli/command_line.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "emulator/number_text.h"

namespace tsemu {

namespace {

// The arguments after the command word and the device folder, taken one by one.
class ArgumentCursor {
 public:
  // Keeps a reference to args, so the vector must outlive the cursor. Copying a cursor copies its
  // position, and the copy then moves on independently.
  ArgumentCursor(const std::vector<std::string>& args, size_t first) : args_(args), at_(first) {}

  bool Done() const { return at_ >= args_.size(); }
  // The next argument is an option ("--keys") rather than a value.
  bool AtOption() const { return !Done() && args_[at_].starts_with("--"); }
  // Call only when Done() is false, as there is no bounds check here. The returned reference
  // points into the argument vector, so it stays valid while the cursor moves on.
  const std::string& Next() { return args_[at_++]; }
  // The value after an option; nullopt when it is missing.
  std::optional<std::string> ValueOf(const std::string& option, std::string& error) {
    // Only a missing word is refused: the next word is the value even if it begins with "--", so
    // in "--keys --shot" the text "--shot" becomes the value of --keys.
    if (Done()) {
      error = option + " needs a value";
      return std::nullopt;
    }
    return Next();
  }

 private:
  const std::vector<std::string>& args_;
  size_t at_;
};

// The languages the phone has something of its own for: scheme titles, Chinese dialog faces, the
// fonts of Chinese, Japanese and Korean.
constexpr std::pair<uint32_t, std::string_view> kLanguages[] = {
    {0x0409, "English"},
    {0x0407, "German"},
    {0x040C, "French"},
    {0x0804, "Chinese (Simplified)"},
    {0x0404, "Chinese (Traditional)"},
    {0x0411, "Japanese"},
    {0x0412, "Korean"},
};

// Builds the list shown when --lang is refused, with both spellings of an identifier, such as
// "1033 (0x0409) English, 1031 (0x0407) German".
std::string LanguagesText() {
  std::string text;
  for (const auto& [id, name] : kLanguages) {
    if (!text.empty()) text += ", ";
    // Room for "0x", four hex digits and the terminating zero, 7 bytes in all; an identifier above
    // 0xFFFF would need more.
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%04X", id);
    text.append(std::to_string(id)).append(" (").append(hex).append(") ").append(name);
  }
  return text;
}

bool IsKnownLanguage(uint32_t language) {
  return std::any_of(std::begin(kLanguages), std::end(kLanguages),
                     [&](const auto& known) { return known.first == language; });
}

// Accepts 1 to 0xFFFF in either notation, so "1033" and "0x0409" give the same result. Whether the
// phone knows the language is a separate question, left to IsKnownLanguage.
std::optional<uint32_t> ParseLanguage(std::string_view text) {
  const auto language = ParseDecimalOrHex<uint32_t>(text);
  if (!language || *language == 0 || *language > 0xFFFF) return std::nullopt;
  return language;
}

// Leaves init untouched when it returns false. The whole text is compared with sizes spelled out
// from the numbers, so "240X320" and "0240x320" do not match.
bool ParseScreen(const std::string& text, InitCommand& init) {
  // The first element names std::pair so that the list's type can be deduced; the bare braces
  // after it convert to that type.
  for (auto [width, height] : {std::pair{176, 220}, {240, 320}, {320, 240}}) {
    if (text == std::to_string(width) + "x" + std::to_string(height)) {
      init.screenWidth = width;
      init.screenHeight = height;
      return true;
    }
  }
  return false;
}

// Options may come in any order, and a repeated one overrides the earlier value. Options not given
// keep the defaults of InitCommand.
std::optional<Command> ParseInit(ArgumentCursor args, std::filesystem::path device,
                                 std::string& error) {
  InitCommand init;
  init.device = std::move(device);
  while (!args.Done()) {
    const std::string& option = args.Next();
    if (option == "--force") {
      init.force = true;
    } else if (option == "--band") {
      init.band = true;
    } else if (option == "--screen") {
      auto value = args.ValueOf(option, error);
      if (!value) return std::nullopt;
      if (!ParseScreen(*value, init)) {
        error = "--screen must be 176x220, 240x320 or 320x240";
        return std::nullopt;
      }
    } else if (option == "--lang") {
      auto value = args.ValueOf(option, error);
      if (!value) return std::nullopt;
      auto language = ParseLanguage(*value);
      // Text that is no number and a number outside the table end in the same message: 0x0410
      // parses as 1040 but is refused here because kLanguages lacks it.
      if (!language || !IsKnownLanguage(*language)) {
        error = "--lang " + *value + " is not one of the phone's languages: " + LanguagesText();
        return std::nullopt;
      }
      init.language = *language;
    } else {
      error = "unknown option " + option;
      return std::nullopt;
    }
  }
  return init;
}

// Also parses the tail of exec, so an option added here is accepted by both commands.
std::optional<Command> ParseRun(ArgumentCursor args, std::filesystem::path device,
                                std::string& error) {
  RunCommand run;
  run.device = std::move(device);
  while (!args.Done()) {
    const std::string& option = args.Next();
    // Unknown words are refused before a value is fetched, so a trailing "--foo" is reported as
    // unknown and not as lacking a value. All three known options take a value, which lets the
    // fetch below be shared.
    if (option != "--keys" && option != "--shot" && option != "--state") {
      error = "unknown option " + option;
      return std::nullopt;
    }
    auto value = args.ValueOf(option, error);
    if (!value) return std::nullopt;
    if (option == "--keys") {
      auto keys = ParseKeys(*value, error);
      if (!keys) return std::nullopt;
      // Repeated --keys add up in order, while a second --shot or --state replaces the first.
      run.keys.insert(run.keys.end(), keys->begin(), keys->end());
    } else if (option == "--shot") {
      run.shot = *value;
    } else {
      run.state = *value;
    }
  }
  return run;
}

// PATH and ARGS come before the options; the options are those of run.
std::optional<Command> ParseExec(ArgumentCursor args, std::filesystem::path device,
                                 std::string& error) {
  if (args.Done() || args.AtOption()) {
    error = "exec needs a device path to start";
    return std::nullopt;
  }
  ExecCommand exec;
  exec.path = args.Next();
  // Words up to the first one starting with "--" belong to the started program: "a b --shot x.png"
  // gives the arguments "a b" and leaves the cursor at --shot. The words are joined without
  // quotes, so a blank inside one looks like a separator.
  while (!args.Done() && !args.AtOption()) {
    if (!exec.args.empty()) exec.args += ' ';
    exec.args += args.Next();
  }
  // The copied cursor starts at the first option, or at the end if there is none, in which case
  // ParseRun returns a run without keys or output files.
  auto run = ParseRun(args, std::move(device), error);
  if (!run) return std::nullopt;
  // Cannot throw: whenever ParseRun succeeds, the variant holds a RunCommand.
  exec.run = std::get<RunCommand>(std::move(*run));
  return exec;
}

std::optional<Command> ParseServe(ArgumentCursor args, std::filesystem::path device,
                                  std::string& error) {
  ServeCommand serve;
  serve.device = std::move(device);
  while (!args.Done()) {
    const std::string& option = args.Next();
    if (option != "--port") {
      error = "unknown option " + option;
      return std::nullopt;
    }
    auto value = args.ValueOf(option, error);
    if (!value) return std::nullopt;
    // The 16-bit type sets the upper limit of 65535. The test below asks whether a number was
    // parsed, not whether it is nonzero, so port 0 passes.
    const auto port = ParseNumber<uint16_t>(*value);
    if (!port) {
      error = "--port needs a port number from 0 to 65535 (0: any free port)";
      return std::nullopt;
    }
    serve.port = *port;
  }
  return serve;
}

// Purely positional: action, key, name, then type and value for set. For example, "set KEY NAME
// dword 0x10" fills them in that order.
std::optional<Command> ParseReg(ArgumentCursor args, std::filesystem::path device,
                                std::string& error) {
  RegCommand reg;
  reg.device = std::move(device);
  if (args.Done()) {
    error = "reg needs query, set or delete";
    return std::nullopt;
  }
  const std::string& action = args.Next();
  if (action == "query") {
    reg.action = RegAction::Query;
  } else if (action == "set") {
    reg.action = RegAction::Set;
  } else if (action == "delete") {
    reg.action = RegAction::Delete;
  } else {
    error = "reg needs query, set or delete, not " + action;
    return std::nullopt;
  }
  if (args.Done()) {
    error = "reg " + action + " needs a key";
    return std::nullopt;
  }
  reg.key = args.Next();
  // A name left out stays nullopt, whereas an empty word gives a present but empty name, which
  // stands for the key's default value. Only set insists on a name.
  if (!args.Done()) reg.name = args.Next();
  if (reg.action == RegAction::Set) {
    if (!reg.name || args.Done()) {
      error = "reg set needs a name, a type (dword or sz) and a value";
      return std::nullopt;
    }
    const std::string& type = args.Next();
    if (type != "dword" && type != "sz") {
      error = "a value's type is dword or sz, not " + type;
      return std::nullopt;
    }
    reg.dword = type == "dword";
    if (args.Done()) {
      error = "reg set needs a value";
      return std::nullopt;
    }
    // Kept as text even for a dword; no number is parsed at this point.
    reg.value = args.Next();
  }
  // Catches leftovers for all three actions, such as a third word after "query KEY NAME".
  if (!args.Done()) {
    error = "unexpected argument " + args.Next();
    return std::nullopt;
  }
  return reg;
}

// The one file or folder that export, import and preview work with.
template <class Command>
std::optional<Command> ParseOnePath(ArgumentCursor args, std::filesystem::path device,
                                    const char* needs, std::string& error) {
  // The template parameter Command hides the variant of the same name in this function, so the
  // result is an optional of the concrete struct, which the caller's return converts to the
  // variant.
  if (args.Done() || args.AtOption()) {
    error = needs;
    return std::nullopt;
  }
  // Relies on the device being the first member and the path the second in the struct. Braces
  // evaluate left to right.
  Command command{std::move(device), args.Next()};
  if (!args.Done()) {
    error = "unexpected argument " + args.Next();
    return std::nullopt;
  }
  return command;
}

}  // namespace

namespace {

// The views point at string literals, so entries and pointers to them stay valid for the whole
// run.
struct CommandUsage {
  std::string_view name;
  std::string_view synopsis;
  std::string_view details;
};

// A command word is known only if it stands here, and the order is that of the full usage text. A
// new entry also needs its own branch in ParseDeviceCommand, or it would be parsed as install.
constexpr CommandUsage kCommands[] = {
    {"init",
     "tsemu init    DEVICE [--screen 176x220|240x320|320x240] [--lang LCID] [--force] [--band]",
     "  makes a new device folder (--force replaces a device that is there); --band also writes a\n"
     "  scheme that carries the shortcut band and makes it the active scheme\n"},
    {"install", "tsemu install DEVICE",
     "  copies the freshly built modules into the device (init does this too)\n"},
    {"run", "tsemu run     DEVICE [--keys \"K K ...\"] [--shot FILE.png] [--state FILE.json]",
     "  boots the device, applies the keys, then writes the screen and the state\n"},
    {"exec", "tsemu exec    DEVICE PATH [ARGS] [--keys ...] [--shot ...] [--state ...]",
     "  as run, after starting the device file PATH through the shell\n"},
    {"serve", "tsemu serve   DEVICE [--port 8240]",
     "  shows the phone on a web page at http://127.0.0.1:PORT/ until Ctrl-C (--port 0: any free\n"
     "  port)\n"},
    {"reg", "tsemu reg     DEVICE query|set|delete KEY [NAME [dword|sz VALUE]]",
     "  reads or changes the device's registry; NAME \"\" is the key's default value, a dword\n"
     "  VALUE is decimal or 0x hex\n"},
    {"export", "tsemu export  DEVICE FILE.zip",
     "  writes the band's files as the device holds them into one ZIP archive whose folders are\n"
     "  the device's: every group set file of \\Program Files\\Tamsel\\ and the scheme\n"
     "  \\Application Data\\Home\\TShortcut.home.xml, ready to copy onto a phone\n"},
    {"import", "tsemu import  DEVICE FILE.xml",
     "  puts a group set file (from a phone or an editor) in place of the set's file of the\n"
     "  same name in \\Program Files\\Tamsel\\, once it is checked: a safe name ending in\n"
     "  .xml, at most 1 MiB, well-formed UTF-8 XML that the band reads whole; the file it\n"
     "  replaces is kept as NAME.xml.bak\n"},
    {"preview", "tsemu preview DEVICE FOLDER",
     "  writes the home screen at 176x220, 240x320 and 320x240 (FOLDER/176x220.png, ...), drawn\n"
     "  by copies of the device run headless; the device itself is not changed\n"},
};

// The keys of --keys beside the keypad's, whose names the keypad's own table gives.
constexpr std::string_view kKeyWordsText =
    "  text:WORDS                   types into the focused edit box (text:\"two words\")\n"
    "  clock:YYYY-MM-DDTHH:MM:SS    sets the device's local time\n"
    "  wait:N                       lets the device's clock run on N seconds\n"
    "  card:out card:in             takes the storage card out or puts it back\n"
    "  restart                      restarts the home screen, its plugins cached and restored\n"
    "  power                        switches the phone off, or on again (any key does that too)\n";

std::string KeysText() {
  return "keys (--keys), in order, each applied when the device is idle:\n  " + KeypadWords() +
         "   the keypad\n" + std::string(kKeyWordsText);
}

constexpr std::string_view kStateText =
    "--state FILE.json, written once the keys are done and the device is idle:\n"
    "  screen (width, height), windows front to back (kind, title, text, controls, softkeys),\n"
    "  home (scheme, plugins with clsid, pos, rect, selected), frame (the drawing of the last\n"
    "  frame: fill, text and icon operations) and launched (the programs started)\n";

constexpr std::string_view kDeviceText =
    "DEVICE is a device folder: device.json (screen, language, colours, storage card),\n"
    "  registry.db (the registry) and fs/ (the device's root \\); tsemu init makes one\n";

// Returns a pointer into the static table, or nullptr for an unknown name, the empty one included.
const CommandUsage* FindCommand(std::string_view name) {
  for (const CommandUsage& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

bool AsksForHelp(const std::string& word) { return word == "--help" || word == "-h"; }

// Help and version, which need no device; nullopt for any other command line.
std::optional<Command> ParseHelp(const std::vector<std::string>& args, UsageError& error) {
  // Needs at least one argument, which ParseCommandLine has checked. With nullopt, an empty
  // error.reason means that this is no help request, and a filled one means a wrong use of help.
  const std::string& first = args[0];
  if (AsksForHelp(first) || first == "help") {
    if (args.size() == 1) return HelpCommand{};
    if (args.size() == 2 && FindCommand(args[1])) return HelpCommand{args[1]};
    error = {args.size() == 2 ? "no such command " + args[1] : "help takes one command", ""};
    return std::nullopt;
  }
  if (first == "--version") return VersionCommand{};
  // A help word anywhere after a known command wins, even where it would be an option's value, and
  // no device folder is needed. An unknown first word falls through, so it is reported as an
  // unknown command.
  if (FindCommand(first)) {
    for (size_t i = 1; i < args.size(); ++i) {
      if (AsksForHelp(args[i])) return HelpCommand{first};
    }
  }
  return std::nullopt;
}

std::optional<Command> ParseDeviceCommand(const std::vector<std::string>& args,
                                          std::string& error) {
  const std::string& command = args[0];
  // Without the "--" test, "run --keys x" would take "--keys" for the folder.
  if (args.size() < 2 || args[1].starts_with("--")) {
    error = command + " needs a device folder";
    return std::nullopt;
  }
  const std::filesystem::path device = args[1];
  // Index 2 skips the command word and the device folder.
  ArgumentCursor rest(args, 2);
  if (command == "init") return ParseInit(rest, device, error);
  if (command == "run") return ParseRun(rest, device, error);
  if (command == "exec") return ParseExec(rest, device, error);
  if (command == "reg") return ParseReg(rest, device, error);
  if (command == "serve") return ParseServe(rest, device, error);
  if (command == "export") {
    return ParseOnePath<ExportCommand>(rest, device, "export needs the archive to write", error);
  }
  if (command == "import") {
    return ParseOnePath<ImportCommand>(rest, device, "import needs a group set file", error);
  }
  if (command == "preview") {
    return ParseOnePath<PreviewCommand>(rest, device, "preview needs a folder for the PNGs", error);
  }
  // Only install is left here, since the caller has already refused words that are not in
  // kCommands. It takes nothing beyond the folder.
  if (!rest.Done()) {
    error = "unexpected argument " + rest.Next();
    return std::nullopt;
  }
  return InstallCommand{device};
}

}  // namespace

std::optional<Command> ParseCommandLine(const std::vector<std::string>& args, UsageError& error) {
  if (args.empty()) {
    error = {"no command given", ""};
    return std::nullopt;
  }
  // Clears what the caller's object held, because the test after ParseHelp reads a non-empty
  // reason as a mistake.
  error = {};
  if (auto help = ParseHelp(args, error)) return help;
  if (!error.reason.empty()) return std::nullopt;
  if (!FindCommand(args[0])) {
    error = {(args[0].starts_with("-") ? "unknown option " : "unknown command ") + args[0], ""};
    return std::nullopt;
  }
  // Set before parsing so that a mistake points to this command's usage. It remains set on success
  // too, so success is told by the returned optional and not by error.
  error.command = args[0];
  return ParseDeviceCommand(args, error.reason);
}

std::string UsageText() {
  std::string text = "usage:\n";
  for (const CommandUsage& command : kCommands) text.append("  ").append(command.synopsis) += "\n";
  text += "  tsemu --help | COMMAND --help | --version\n";
  text.append(KeysText()).append(kStateText).append(kDeviceText);
  return text;
}

// An empty name, as HelpCommand has by default, finds no entry and so yields the whole text.
std::string UsageText(const std::string& name) {
  const CommandUsage* command = FindCommand(name);
  if (!command) return UsageText();
  std::string text = "usage: ";
  text.append(command->synopsis).append("\n").append(command->details);
  if (name == "run" || name == "exec") text.append(KeysText()).append(kStateText);
  if (name == "serve") {
    text.append("  the page takes the same keys as --keys:\n").append(KeysText());
  }
  return text;
}

}  // namespace tsemu
