/*
 * Holds the table of stock programs and writes a shortcut for each into the device's Programs
 * folder. WriteStartMenu asks the device for that folder, so a device must be open, and stops at
 * the first shortcut that fails, keeping those already written.
 */
#include "emulator/device/stock_programs.h"

#include <array>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/shell.h"
#include "platform/system.h"
#include "platform/text.h"

namespace tsemu {

namespace {

// The count must match the rows: a larger one would add programs with empty names and paths.
constexpr std::array<StockProgram, 11> kPrograms{{
    {u"Calendar", u"", u"\\Windows\\calendar.exe"},
    {u"Messaging", u"", u"\\Windows\\tmail.exe"},
    {u"Contacts", u"", u"\\Windows\\addrbook.exe"},
    {u"Internet Explorer", u"", u"\\Windows\\iexplore.exe"},
    {u"Tasks", u"", u"\\Windows\\tasks.exe"},
    {u"Settings", u"", u"\\Windows\\ctlpnl.exe"},
    {u"Pictures", u"", u"\\Windows\\pimg.exe"},
    {u"Windows Media", u"Accessories", u"\\Windows\\wmplayer.exe"},
    {u"Calculator", u"Accessories", u"\\Windows\\calc.exe"},
    {u"Solitaire", u"Games", u"\\Windows\\solitare.exe"},
    {u"Bubble Breaker", u"Games", u"\\Windows\\bubblebreaker.exe"},
}};

}  // namespace

std::span<const StockProgram> StockPrograms() { return kPrograms; }

bool WriteStartMenu(std::string& error) {
  std::u16string programs;
  if (!platform::system::GetSpecialFolder(platform::system::kCsidlPrograms, programs)) {
    error = "the device has no Start menu folder";
    return false;
  }
  const StockProgram installer{kInstallerName, u"", kInstallerModule};
  // The installer joins a local copy, so StockPrograms() does not report it.
  std::vector<StockProgram> listed(kPrograms.begin(), kPrograms.end());
  listed.push_back(installer);
  for (const StockProgram& program : listed) {
    std::u16string folder = programs;
    if (!program.folder.empty()) {
      folder += u"\\";
      folder += program.folder;
      // Accessories and Games hold two programs each, so this also runs for a folder made a moment
      // earlier.
      platform::files::CreateDirectory(folder);
    }
    // Calculator, for example, ends up as \Accessories\Calculator.lnk below the Programs folder.
    const std::u16string link = folder + u"\\" + std::u16string(program.name) + u".lnk";
    if (!platform::shell::WriteShortcut(link, {std::u16string(program.module), u""})) {
      error = "cannot write " + platform::text::ToUtf8(link);
      return false;
    }
  }
  return true;
}

}  // namespace tsemu
