// The names the phone shows for programs: the name of the Start-menu shortcut that leads to a
// program, else the program's file name without its extension.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tsemu {

class ProgramNames {
 public:
  // Reads the Start menu's shortcuts, its subfolders included.
  static ProgramNames FromStartMenu();

  std::u16string NameOf(std::u16string_view program) const;

 private:
  void AddFolder(const std::u16string& folder, int depth);

  std::map<std::u16string, std::u16string> byTarget_;  // keys in upper case
};

}  // namespace tsemu
