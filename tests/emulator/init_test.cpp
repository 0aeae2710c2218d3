// `tsemu init`: a new phone with its stock schemes, Start menu, band configuration and active
// scheme.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "contract/plugin_clsid.h"
#include "emulator/device/active_scheme.h"
#include "phone_state.h"
#include "platform/home.h"
#include "platform/shell.h"
#include "platform/text.h"

namespace {

using tstest::PhoneFolder;

// Each test has `tsemu init` build a phone in a scratch folder, asserts that it exited with 0, and
// then examines the result from two sides. Inside OnDevice the device is open in this process, so
// schemes, shortcuts and registry values can be read directly; it is closed again before tsemu
// runs on the folder. Run instead plays keys on the phone and returns its state as JSON. The two
// helpers turn a device file into an XML document and that document into its list of plugin class
// ids, which the tests compare as exact UTF-8 text.
const std::string kRecentPrograms = platform::text::ToUtf8(kRecentProgramsPluginClsid);
const std::string kDateTime = platform::text::ToUtf8(kDateTimePluginClsid);

// Keeps document order and duplicates. A plugin without a clsid adds an empty string, and a
// document without a home element gives an empty list, because pugixml's null nodes can be walked
// without a check.
std::vector<std::string> PluginClasses(const pugi::xml_document& scheme) {
  std::vector<std::string> classes;
  for (pugi::xml_node plugin : scheme.child("home").children("plugin")) {
    classes.push_back(plugin.attribute("clsid").value());
  }
  return classes;
}

// Needs an open device, so call it inside OnDevice. A failed read or parse is recorded with
// EXPECT, since ASSERT cannot be used in a function that returns a value; the caller then goes on
// with whatever was parsed. The document keeps its own copy of the text, so it may outlive the
// local string.
pugi::xml_document LoadDeviceXml(std::u16string_view path) {
  pugi::xml_document document;
  std::string text;
  EXPECT_TRUE(platform::files::ReadFile(path, text)) << platform::text::ToUtf8(path);
  EXPECT_TRUE(document.load_string(text.c_str()));
  return document;
}

TEST(Init, MakesAPhoneWithThreeStockSchemesOfTheKindsAnInstallerMeets) {
  PhoneFolder phone({"--screen", "176x220", "--lang", "0x0407"});
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  phone.OnDevice([] {
    EXPECT_EQ(platform::device::Current().screenWidth, 176);
    EXPECT_EQ(platform::device::Current().uiLanguage, 0x0407u);
    std::vector<std::vector<std::string>> kinds;
    platform::files::FindData found;
    auto finder = platform::files::Finder::First(u"\\Windows\\*.home.xml", found);
    // ASSERT leaves only this lambda, so OnDevice still goes on to close the device.
    ASSERT_TRUE(finder);
    // First has already filled in one match, so the body must run before Next is asked for
    // another.
    do {
      const auto scheme = LoadDeviceXml(u"\\Windows\\" + found.name);
      const pugi::xml_node home = scheme.child("home");
      EXPECT_TRUE(home.child("author")) << platform::text::ToUtf8(found.name);
      // The phone was made with language 0x0407, which is 1031, yet every scheme must still carry
      // a title for 1033.
      EXPECT_TRUE(home.find_child_by_attribute("title", "lang", "1033"));
      EXPECT_TRUE(home.child("default").attribute("font-face"));
      EXPECT_TRUE(home.child("default").attribute("fgcolor"));
      kinds.push_back(PluginClasses(scheme));
    } while (finder->Next(found));
    ASSERT_EQ(kinds.size(), 3u);
    auto holds = [](const std::vector<std::string>& classes, const std::string& clsid) {
      return std::find(classes.begin(), classes.end(), clsid) != classes.end();
    };
    const auto withRecent = std::count_if(kinds.begin(), kinds.end(),
                                          [&](const auto& k) { return holds(k, kRecentPrograms); });
    // A scheme with both plugins counts only as withRecent. The two groups therefore cannot
    // overlap, and with three schemes and one in each group, the third has neither plugin.
    const auto anchorOnly = std::count_if(kinds.begin(), kinds.end(), [&](const auto& k) {
      return !holds(k, kRecentPrograms) && holds(k, kDateTime);
    });
    EXPECT_EQ(withRecent, 1);
    EXPECT_EQ(anchorOnly, 1);

    const std::u16string active = tsemu::ReadActiveScheme();
    EXPECT_TRUE(active.starts_with(u"\\Windows\\")) << platform::text::ToUtf8(active);
    EXPECT_TRUE(holds(PluginClasses(LoadDeviceXml(active)), kRecentPrograms));
  });
}

TEST(Init, GivesTheBandAFirstConfigurationOverTheStartMenu) {
  PhoneFolder phone;
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  phone.OnDevice([] {
    const auto config = LoadDeviceXml(u"\\Program Files\\Tamsel\\default.xml");
    const pugi::xml_node tabset = config.child("tabset");
    ASSERT_TRUE(tabset);
    std::vector<std::string> kinds;
    std::vector<std::string> commands;
    int recentGroups = 0;
    // Shortcuts are gathered across all tabs in document order, so the checks below do not depend
    // on which tab holds them, but "option" must come before "help".
    for (pugi::xml_node tab : tabset.children("tab")) {
      if (std::string_view(tab.attribute("kind").value()) == "recent") ++recentGroups;
      for (pugi::xml_node shortcut : tab.children("shortcut")) {
        kinds.push_back(shortcut.attribute("cmd").value());
        const std::string target = shortcut.attribute("target").value();
        if (kinds.back() == "cmd") commands.push_back(target);
        if (kinds.back() == "file") {
          // A Start menu shortcut to a program of the phone, so the band shows its name.
          constexpr std::string_view kPrograms = "%CSIDL_PROGRAMS%";
          // This must hold before the prefix is cut off, because substr throws when its start lies
          // past the end. For example, "%CSIDL_PROGRAMS%\Calendar.lnk" becomes "\Windows\Start
          // Menu\Programs\Calendar.lnk".
          ASSERT_EQ(target.substr(0, kPrograms.size()), kPrograms);
          const auto link = platform::shell::ReadShortcut(
              u"\\Windows\\Start Menu\\Programs" +
              platform::text::FromUtf8(target.substr(kPrograms.size())));
          ASSERT_TRUE(link) << target;
          EXPECT_NE(platform::files::GetAttributes(link->target), platform::files::kInvalidAttributes)
              << target;
        }
        if (kinds.back() == "dir") {
          EXPECT_STREQ(shortcut.attribute("target").value(), "%CSIDL_PROGRAMS%");
        }
      }
    }
    EXPECT_GE(std::count(kinds.begin(), kinds.end(), "file"), 4);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "dir"), 1);
    EXPECT_EQ(commands, (std::vector<std::string>{"option", "help"}));
    EXPECT_EQ(recentGroups, 1) << "the recently used programs have a group of their own";

    const auto calendar =
        platform::shell::ReadShortcut(u"\\Windows\\Start Menu\\Programs\\Calendar.lnk");
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->target, u"\\Windows\\calendar.exe");
  });
}

// What a person sees first: the programs by their names, with their own icons; a start counts
// under that name and moves the program to the front.
TEST(Init, TheFirstBandShowsTheProgramsByTheirNamesAndCountsTheirStarts) {
  PhoneFolder phone({"--band"});
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  const nlohmann::json first = phone.Run("down");
  // PluginRect returns null when no plugin matches, and a null rectangle filters nothing, so the
  // checks would then cover the whole frame.
  const nlohmann::json row = tstest::PluginRect(first, "middle", 1);
  EXPECT_EQ(tstest::FrameTexts(first, row), std::vector<std::string>{"Calendar"});
  using tstest::ModuleIcon;
  EXPECT_EQ(tstest::FrameIcons(first, row),
            (std::vector<std::string>{ModuleIcon("calendar.exe"), ModuleIcon("tmail.exe"),
                                      ModuleIcon("addrbook.exe"), ModuleIcon("iexplore.exe")}));

  // Counting from Calendar at 0, two steps right reach index 2, addrbook.exe.
  const nlohmann::json started = phone.Run("down right right action back");
  EXPECT_EQ(started["launched"][0]["file"], "\\Windows\\addrbook.exe");
  // The rectangle comes from the first run, so this relies on the row keeping its place between
  // runs.
  EXPECT_EQ(tstest::FrameIcons(started, row).front(), ModuleIcon("addrbook.exe"));
  phone.OnDevice([] {
    uint32_t count = 0;
    auto key = platform::registry::Key::Open(platform::registry::Root::CurrentUser,
                                             u"Software\\Tamsel\\Shortcut\\ClickCount");
    ASSERT_TRUE(key);
    // The value name ends in the shown name, Contacts, not in addrbook.exe. The count is 1 because
    // the earlier run only pressed down and started nothing.
    EXPECT_EQ(key->GetDword(u"data.Main.Contacts", count), platform::registry::Status::Ok);
    EXPECT_EQ(count, 1u);
  });
}

TEST(Init, WithBandWritesTheElevenBandElementsAndMakesThatSchemeActive) {
  PhoneFolder phone({"--band"});
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  phone.OnDevice([] {
    const std::u16string active = tsemu::ReadActiveScheme();
    EXPECT_EQ(active, u"\\Application Data\\Home\\TShortcut.home.xml");
    const auto scheme = LoadDeviceXml(active);
    std::vector<std::string> places;
    for (pugi::xml_node plugin : scheme.child("home").children("plugin")) {
      const std::string clsid = plugin.attribute("clsid").value();
      EXPECT_NE(clsid, kRecentPrograms);
      // Other plugins may stand anywhere in the scheme; only the band's own elements are compared.
      if (clsid != platform::text::ToUtf8(TAMSEL_PLUGIN_CLSID_TEXT)) continue;
      EXPECT_STREQ(plugin.attribute("name").value(), "data");
      // Joins pos and index, so "middle" and "3" give "middle3". The first and last elements have
      // no index, which reads as an empty string and leaves the bare pos.
      places.push_back(std::string(plugin.attribute("pos").value()) +
                       plugin.attribute("index").value());
    }
    EXPECT_EQ(places, (std::vector<std::string>{"first", "middle1", "middle2", "middle3", "middle4",
                                                "middle5", "middle6", "middle7", "middle8",
                                                "middle9", "last"}));
  });
}

TEST(Init, KeepsAnExistingPhoneUnlessForced) {
  PhoneFolder phone;
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  // The path serves as a marker that init would not write itself; only the registry value is read
  // back, so no such file has to exist.
  phone.OnDevice([] { PhoneFolder::SetSchemeValue(u"\\mine.home.xml"); });

  EXPECT_EQ(tstest::RunTsemu({"init", phone.device().string()}).exit, 1);
  phone.OnDevice([] { EXPECT_EQ(tsemu::ReadActiveScheme(), u"\\mine.home.xml"); });

  // The same folder is used again, so the marker can only disappear if the forced run replaces the
  // scheme value.
  EXPECT_EQ(tstest::RunTsemu({"init", phone.device().string(), "--force"}).exit, 0);
  phone.OnDevice([] { EXPECT_NE(tsemu::ReadActiveScheme(), u"\\mine.home.xml"); });
}

}  // namespace
