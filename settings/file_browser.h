// The file browser: the device's folders walked in a one-column list with the shell's icons, to
// pick a file for a file shortcut or a folder for a folder shortcut.
#pragma once

#include <string>

#include "platform/windows.h"

namespace ts {

// Starts from the path (its folder, with its last name highlighted; the start menu's folder when
// the path is empty). True when the user picked an entry: the path is then its full path. On
// false the path is left as it was.
bool BrowseForPath(platform::windows::Window* owner, std::u16string& path, bool foldersOnly);

}  // namespace ts
