// The programs that come with the phone, as its Start menu lists them.
#pragma once

#include <span>
#include <string_view>

namespace tsemu {

struct StockProgram {
  std::u16string_view name;    // as the Start menu shows it
  std::u16string_view folder;  // below the Start menu's Programs folder; empty for the top
  std::u16string_view module;  // the program's device path
};

std::span<const StockProgram> StockPrograms();

// The band's installer, which the Start menu lists with the stock programs.
inline constexpr std::u16string_view kInstallerName = u"TSConfig";
inline constexpr std::u16string_view kInstallerModule = u"\\Program Files\\Tamsel\\TSConfig.exe";

// Writes one Start-menu shortcut per stock program and one for the installer. False, with the
// reason, when one fails.
bool WriteStartMenu(std::string& error);

}  // namespace tsemu
