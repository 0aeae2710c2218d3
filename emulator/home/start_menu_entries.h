// What one folder of the Start menu lists: its shortcuts by the names the shell shows, then its
// folders, each with the icon the shell gives it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/shell.h"

namespace tsemu {

struct StartMenuEntry {
  std::u16string name;  // as the shell shows it
  std::u16string path;  // the shortcut file, or the folder
  bool folder = false;
  platform::shell::SystemIcon icon;  // the small icon; no image list when the shell gives none
};

// The ".lnk" files of the folder by name, then its folders by name; hidden ones are left out. An
// empty list for a folder that does not exist.
std::vector<StartMenuEntry> ListStartMenuFolder(std::u16string_view folder);

}  // namespace tsemu
