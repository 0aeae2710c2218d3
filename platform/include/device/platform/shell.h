// The device's shell: display names, shortcut files, the system icons of files, starting files,
// the launch history, and restart and power-off requests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/icons.h"

namespace platform::shell {

// The extension of the last name of a path with its dot (".lnk"), as written; empty when none.
std::u16string_view ExtensionOf(std::u16string_view path);

// The name the shell shows for an existing file or folder, spelled as the device stores it: a
// shortcut (".lnk") without its extension, any other file with it, a folder by its name. False
// when the path does not exist.
bool GetDisplayName(std::u16string_view path, std::u16string& name);
// The same name for the path of an item that a folder search has just found, taken from its find
// data, so that listing a folder does not resolve every file's path again. False where the path
// query would be: the device refuses the path, or the path does not end in the found name.
bool GetDisplayName(std::u16string_view path, const files::FindData& found, std::u16string& name);

// A shortcut file holds "NN#target", NN being the decimal count of the characters after the "#".
// A target that holds spaces is quoted; arguments may follow it after a space.
struct Shortcut {
  std::u16string target;
  std::u16string args;

  friend bool operator==(const Shortcut&, const Shortcut&) = default;
};
// nullopt when the text is not a shortcut: no count, a count that does not match, an empty or
// unclosed target.
std::optional<Shortcut> ParseShortcut(std::u16string_view text);
std::optional<Shortcut> ReadShortcut(std::u16string_view lnkPath);
std::u16string FormatShortcut(const Shortcut& shortcut);
// Whether the shortcut reads back exactly as it is written: false for an empty target or one
// holding a quote, and for arguments that begin or end with a space.
bool IsWritableShortcut(const Shortcut& shortcut);
// False, writing nothing, for a shortcut that is not writable.
bool WriteShortcut(std::u16string_view lnkPath, const Shortcut& shortcut);

// The system image lists: every icon the shell gives out, at 32 and at 16 pixels. They live as
// long as the process; nobody else owns or frees them.
enum class IconSize { Large, Small };
const icons::ImageList& SystemImageList(IconSize size);

struct SystemIcon {
  const icons::ImageList* imageList = nullptr;
  int index = -1;
};
// The icon of an existing file or folder in the system image list of that size: folders, programs
// (a program module's own first icon where it has one), documents by type (the generic document
// for an unknown type), a shortcut the icon of its target. False when the path does not exist.
bool GetSystemIcon(std::u16string_view path, IconSize size, SystemIcon& icon);

// The command that opens files of an extension (".htm"), from HKEY_CLASSES_ROOT: the extension's
// default value names a class whose Shell\Open\Command default value is the command,
// "\Windows\iexplore.exe %1". Stock associations are written there first when the device has none
// for the extension. nullopt when nothing opens the type.
std::optional<std::u16string> GetOpenCommand(std::u16string_view extension);

struct Launch {
  std::u16string program;
  std::u16string args;

  friend bool operator==(const Launch&, const Launch&) = default;
};

// Opens a file as the shell's execute does with the verb "Open" (the only verb; an empty verb
// means it too): a program starts with the parameters, a shortcut starts its target with its
// arguments and then the parameters, a document starts the program of its type with the file.
// Every start goes to the launch history and to Launched() (platform/host/shell.h). False, and
// nothing started or recorded, when the file does not exist, nothing opens its type, or the program
// does not start; then, once the caller has returned, the shell shows its message saying so.
bool Execute(std::u16string_view verb, std::u16string_view file, std::u16string_view parameters);

// The device's launch history in the registry, newest first, one entry per program: the programs
// the recently-used-programs list shows.
constexpr size_t kLaunchHistorySize = 16;
constexpr std::u16string_view kLaunchHistoryKey = u"\\Software\\Microsoft\\Shell\\LaunchHistory";
std::vector<Launch> LaunchHistory();

// Restart and power off, the flag values of the device's system exit.
enum class SystemExit : uint32_t { Restart = 2, PowerOff = 8 };
// Every request is recorded; without a handler that is all that happens (and true is given).
bool RequestSystemExit(SystemExit request);

}  // namespace platform::shell
