#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "platform/files.h"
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
    std::u16string name = u"unchanged";
    bool found = platform::shell::GetDisplayName(c.path, name);
    EXPECT_EQ(found ? std::optional(name) : std::nullopt, c.expected)
        << platform::text::ToUtf8(c.path);
  }
}

// A folder listing names each item as its path would name it, without asking for the path.
TEST(ShellDisplayName, FindDataGivesTheNameThePathGives) {
  tstest::TempDevice device;
  constexpr std::u16string_view kFolder = u"\\My Documents\\Mixed";
  device.WriteFile(u"\\My Documents\\Mixed\\Calendar.lnk", "21#\\Windows\\calendar.exe");
  device.WriteFile(u"\\My Documents\\Mixed\\ALARM.LNK", "18#\\Windows\\alarm.exe");
  device.WriteFile(u"\\My Documents\\Mixed\\Notes.txt", "notes");
  device.WriteFile(u"\\My Documents\\Mixed\\.lnk", "");
  device.WriteFile(u"\\My Documents\\Mixed\\Secret.lnk", "18#\\Windows\\alarm.exe");
  ASSERT_TRUE(platform::files::SetAttributes(u"\\My Documents\\Mixed\\Secret.lnk",
                                             platform::files::kAttrHidden));
  device.MakeFolder(u"\\My Documents\\Mixed\\Links.lnk");
  device.MakeFolder(u"\\My Documents\\Mixed\\Private");
  ASSERT_TRUE(platform::files::SetAttributes(u"\\My Documents\\Mixed\\Private",
                                             platform::files::kAttrHidden));
  // Names the host allows and no device path can hold: never listed.
  std::ofstream(device.Host(kFolder) / "Clock: 12h.lnk") << "";
  std::ofstream(device.Host(kFolder) / "back\\slash.lnk") << "";

  const std::map<std::u16string, std::optional<std::u16string>> expected = {
      {u"Calendar.lnk", u"Calendar"}, {u"ALARM.LNK", u"ALARM"},
      {u"Notes.txt", u"Notes.txt"},   {u".lnk", u".lnk"},
      {u"Secret.lnk", u"Secret"},     {u"Links.lnk", u"Links.lnk"},
      {u"Private", u"Private"},
  };
  // The folder as written in the record: as stored, in other letter case, and with a trailing
  // backslash that doubles the one before the name (a path the device refuses).
  const std::u16string_view spellings[] = {kFolder, u"\\my documents\\MIXED",
                                           u"\\My Documents\\Mixed\\"};
  // The name a query gave, or nullopt when it gave none.
  const auto nameOf = [](bool named, const std::u16string& name) {
    return named ? std::optional(name) : std::nullopt;
  };
  std::map<std::u16string, std::optional<std::u16string>> shown;
  platform::files::FindData found;
  auto finder = platform::files::Finder::First(std::u16string(kFolder) + u"\\*", found);
  ASSERT_TRUE(finder);
  do {
    for (std::u16string_view folder : spellings) {
      const std::u16string path = std::u16string(folder) + u"\\" + found.name;
      std::u16string fromFound = u"unchanged";
      std::u16string fromPath = u"unchanged";
      const bool foundNamed = platform::shell::GetDisplayName(path, found, fromFound);
      const bool pathNamed = platform::shell::GetDisplayName(path, fromPath);
      const auto byFound = nameOf(foundNamed, fromFound);
      EXPECT_EQ(byFound, nameOf(pathNamed, fromPath)) << platform::text::ToUtf8(path);
      if (folder == kFolder) shown[found.name] = byFound;
    }
  } while (finder->Next(found));
  EXPECT_EQ(shown, expected);
}

TEST(ShellDisplayName, ExtensionIsThatOfTheLastName) {
  EXPECT_EQ(platform::shell::ExtensionOf(u"\\Windows\\Calendar.LNK"), u".LNK");
  EXPECT_EQ(platform::shell::ExtensionOf(u"\\My Documents\\backup.tar.gz"), u".gz");
  EXPECT_EQ(platform::shell::ExtensionOf(u"\\My.Folder\\README"), u"");
}

}  // namespace
