// The emulator's command line: what each command was asked to do, parsed before anything runs so
// that a mistake costs nothing but the usage message.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "emulator/run/keys.h"

namespace tsemu {

struct InitCommand {
  std::filesystem::path device;
  int screenWidth = 240;
  int screenHeight = 320;
  uint32_t language = 0x0409;
  bool force = false;
  // Also writes a scheme that carries the band and makes it the active one.
  bool band = false;
};

struct InstallCommand {
  std::filesystem::path device;
};

struct RunCommand {
  std::filesystem::path device;
  std::vector<KeyStroke> keys;
  std::optional<std::filesystem::path> shot;
  std::optional<std::filesystem::path> state;
};

enum class RegAction { Query, Set, Delete };

struct RegCommand {
  std::filesystem::path device;
  RegAction action = RegAction::Query;
  std::string key;                  // "HKEY_CURRENT_USER\ControlPanel\Home"
  std::optional<std::string> name;  // "" is the key's default value
  // set only: the value's type and text.
  bool dword = false;
  std::string value;
};

// Boots like run, but first starts a device file through the shell.
struct ExecCommand {
  RunCommand run;
  std::string path;  // a device path
  std::string args;  // the arguments after it, joined by blanks
};

// The interactive phone on a local web page.
struct ServeCommand {
  std::filesystem::path device;
  int port = 8240;  // 0: any free port
};

// The band's files between the device and the host, as a person carries them to and from a phone.
// export: the band's group set files and its scheme in one ZIP archive named by device paths.
struct ExportCommand {
  std::filesystem::path device;
  std::filesystem::path archive;
};

// import: one group set file in place of the set's file of the same name.
struct ImportCommand {
  std::filesystem::path device;
  std::filesystem::path file;
};

// preview: the home screen at every screen size, from copies of the device, as PNG files.
struct PreviewCommand {
  std::filesystem::path device;
  std::filesystem::path folder;
};

// The usage text: of one command, or of all ("").
struct HelpCommand {
  std::string command;
};

struct VersionCommand {};

using Command =
    std::variant<InitCommand, InstallCommand, RunCommand, ExecCommand, RegCommand, ServeCommand,
                 ExportCommand, ImportCommand, PreviewCommand, HelpCommand, VersionCommand>;

// What was asked for wrongly: the reason, and the command whose usage helps ("" for none).
struct UsageError {
  std::string reason;
  std::string command;
};

// The command, or nullopt with the mistake in error.
std::optional<Command> ParseCommandLine(const std::vector<std::string>& args, UsageError& error);

// The usage of every command with the keys, the --state report and the device folder.
std::string UsageText();
// One command's usage; the whole text for a word that names no command.
std::string UsageText(const std::string& command);

}  // namespace tsemu
