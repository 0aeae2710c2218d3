// The band's settings driven through tsemu with the keypad alone, on a stock phone with the band:
// a person adds a group with a file picked in the browser and a folder with a mask and
// subfolders, moves the group to the top, switches to list mode with a new highlight colour and
// accepts every level; or backs out at some level and finds everything as it was.
#include <gtest/gtest.h>

#include "phone_state.h"

namespace {

using nlohmann::json;
using tstest::FrameIcons;
using tstest::FrameTexts;
using tstest::PhoneFolder;
using tstest::ReadText;
using tstest::WindowKinds;

// From the home screen onto the band's "option" shortcut, and started.
constexpr const char* kOpenSettings = "right right right right down action ";
// Action, New: a caption; Menu, Shortcuts.
constexpr const char* kNewGroup = "soft1 1 text:Games soft2 1 ";
// Menu, Add: the editor's "..." opens the browser on the Start Menu; into Programs, down to
// Calendar.lnk, OK; the editor's OK.
constexpr const char* kFileShortcut =
    "soft2 1 down down down action down action down down down soft1 soft1 ";
// Menu, Add, the Folder type, "...": up from the Start Menu to \Windows and on to the root, where
// \Windows is highlighted; back down into Start Menu, Programs highlighted, OK; a mask, subfolders,
// the editor's OK.
constexpr const char* kFolderShortcut =
    "soft2 1 right down down down action action up up up up up up action "
    "action down down down down down down action down soft1 down text:*.lnk down action soft1 ";
// The list's OK, the group editor's OK; Action, Move Up five times to the top.
constexpr const char* kAcceptGroupAtTop = "soft1 soft1 soft1 4 soft1 4 soft1 4 soft1 4 soft1 4 ";
// Action, Default Settings: the colour, then list mode; OK.
constexpr const char* kDefaults =
    "soft1 6 down down down down down text:#12AB3f up up up up up right soft1 ";
constexpr const char* kMenuOk = "soft2 1";
constexpr const char* kMenuCancel = "soft2 2";

const std::string kFullPath = std::string(kOpenSettings) + kNewGroup + kFileShortcut +
                              kFolderShortcut + kAcceptGroupAtTop + kDefaults;

class SettingsPath : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { ASSERT_EQ(phone_.init().exit, 0) << phone_.init().err; }

  std::filesystem::path ConfigFile() const {
    return phone_.device() / "fs" / "Program Files" / "Tamsel" / "data.xml";
  }

  PhoneFolder phone_{{"--band", "--screen", GetParam()}};
};

std::vector<int> PluginHeights(const json& state) {
  std::vector<int> heights;
  for (const auto& plugin : state["home"]["plugins"]) {
    heights.push_back(plugin["rect"][3].get<int>() - plugin["rect"][1].get<int>());
  }
  return heights;
}

TEST_P(SettingsPath, EveryLevelAcceptedReachesTheFileAndTheBand) {
  const json before = phone_.Run("");
  const json after = phone_.Run(kFullPath + kMenuOk);
  ASSERT_EQ(WindowKinds(after), (std::vector<std::string>{"home"}));

  const std::string file = ReadText(ConfigFile());
  EXPECT_NE(file.find(R"(<tabset mode="multiline" )"), std::string::npos) << file;
  EXPECT_NE(file.find(R"(highlight-color="#12AB3f")"), std::string::npos) << file;
  const std::string games = R"(<tab caption="Games" kind="shortcut">)";
  ASSERT_NE(file.find(games), std::string::npos) << file;
  EXPECT_LT(file.find(games), file.find(R"(<tab caption="Main")")) << "moved to the top";
  EXPECT_NE(file.find(R"(<shortcut cmd="file" target="%CSIDL_PROGRAMS%\Calendar.lnk"/>)"),
            std::string::npos)
      << file;
  EXPECT_NE(file.find(R"(<shortcut cmd="dir" target="%CSIDL_PROGRAMS%" mask="*.lnk" )"
                      R"(incsub="true"/>)"),
            std::string::npos)
      << file;

  // One line per group now: the first line is the new group, selected, with the picked
  // shortcut's caption and the shortcuts found in the folder and below it.
  EXPECT_NE(PluginHeights(after), PluginHeights(before));
  const json firstLine = tstest::PluginRect(after, "middle", 1);
  ASSERT_FALSE(firstLine.is_null());
  EXPECT_EQ(FrameTexts(after, firstLine), (std::vector<std::string>{"Calendar"}));
  const std::vector<std::string> icons = FrameIcons(after, firstLine);
  EXPECT_GE(icons.size(), 3u) << "the file and what the folder holds";
}

// Each way out: the keys that back out from somewhere along the path to the home screen, and
// the keys that show the band as it must then be.
struct WayOut {
  const char* name;
  std::string keys;
  std::string untouched = "right right right right down";
};

TEST_P(SettingsPath, CancelAtAnyLevelChangesNeitherTheFileNorTheBand) {
  // The band as the option shortcut left it: that group current, the shortcut selected; after a
  // restart, the band as its streams bring it back.
  const std::string toBrowser =
      std::string(kOpenSettings) + kNewGroup + "soft2 1 down down down action ";
  const std::vector<WayOut> waysOut = {
      {"the whole path, then Menu, Cancel", kFullPath + kMenuCancel},
      {"the default settings' Cancel", std::string(kOpenSettings) + kNewGroup + kFileShortcut +
                                           "soft1 soft1 soft1 6 right soft2 " + kMenuCancel},
      {"every level from the file browser",
       toBrowser + "soft2 soft2 soft2 6 soft2 2 " + kMenuCancel},
      {"the shortcut list's Cancel after an added shortcut",
       std::string(kOpenSettings) + kNewGroup + kFileShortcut + "soft2 6 soft2 2 " + kMenuCancel},
      {"a group deleted, then Cancel", std::string(kOpenSettings) + "soft1 3 soft1 " + kMenuCancel},
      {"Home from the file browser", toBrowser + "home"},
      {"Home after the whole path", kFullPath + "home"},
      {"a restart from the file browser", toBrowser + "restart",
       "right right right right down restart"},
      {"a restart after the whole path", kFullPath + "restart",
       "right right right right down restart"},
  };
  for (const WayOut& way : waysOut) {
    SCOPED_TRACE(way.name);
    const json after = phone_.Run(way.keys);
    EXPECT_EQ(WindowKinds(after), (std::vector<std::string>{"home"}));
    EXPECT_FALSE(std::filesystem::exists(ConfigFile()));
    EXPECT_EQ(after["frame"], phone_.Run(way.untouched)["frame"]);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, SettingsPath, testing::Values("240x320", "176x220"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           return "Screen" + name.replace(name.find('x'), 1, "by");
                         });

}  // namespace
