/*
 * Checks the name the shell shows for a path, and how an extension is cut from a path. The first
 * test fills a temporary device with files and folders, then asks for names through a table in
 * which nullopt means that no name is given. The extension test works on plain strings and needs
 * no device.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/shell.h"
#include "platform/text.h"
#include "support/temp_device.h"

namespace {

struct NameCase {
  std::u16string_view path;
  std::optional<std::u16string> expected;
};

TEST(ShellDisplayName, ShowsNamesAsTheShellGivesThem) {
  tstest::TempDevice device;
  device.WriteFile(u"\\Windows\\Start Menu\\Programs\\Calendar.lnk", "21#\\Windows\\calendar.exe");
  device.WriteFile(u"\\My Documents\\Notes.txt", "notes");
  device.WriteFile(u"\\My Documents\\backup.tar.gz", "");
  device.MakeFolder(u"\\My Documents\\Trip 2004");
  // A folder with a shortcut's extension, to show that the extension alone does not decide whether
  // it is dropped.
  device.MakeFolder(u"\\My Documents\\Links.lnk");

  const NameCase cases[] = {
      {u"\\Windows\\Start Menu\\Programs\\Calendar.lnk", u"Calendar"},
      // The device's own spelling, whatever case the caller used.
      {u"\\windows\\start menu\\programs\\CALENDAR.LNK", u"Calendar"},
      {u"\\My Documents\\Notes.txt", u"Notes.txt"},
      {u"\\My Documents\\backup.tar.gz", u"backup.tar.gz"},
      {u"\\My Documents\\Trip 2004", u"Trip 2004"},
      {u"\\My Documents\\Trip 2004\\", u"Trip 2004"},
      // Only a file is a shortcut.
      {u"\\My Documents\\Links.lnk", u"Links.lnk"},
      {u"\\My Documents\\Missing.txt", std::nullopt},
      {u"\\", std::nullopt},
  };
  for (const NameCase& c : cases) {
    // A marker that no case expects: a call that reports success without setting the name fails
    // the comparison.
    std::u16string name = u"unchanged";
    bool found = platform::shell::GetDisplayName(c.path, name);
    EXPECT_EQ(found ? std::optional(name) : std::nullopt, c.expected)
        << platform::text::ToUtf8(c.path);
  }
}

TEST(ShellDisplayName, ExtensionIsThatOfTheLastName) {
  EXPECT_EQ(platform::shell::ExtensionOf(u"\\Windows\\Calendar.LNK"), u".LNK");
  EXPECT_EQ(platform::shell::ExtensionOf(u"\\My Documents\\backup.tar.gz"), u".gz");
  // The dot belongs to the folder, so a search for the last dot must not reach back past the last
  // backslash.
  EXPECT_EQ(platform::shell::ExtensionOf(u"\\My.Folder\\README"), u"");
}

}  // namespace
