/*
 * Runs the default settings dialog under scripted key presses and compares both the screens it
 * showed and the values it left in a CTabSet. Drive queues the script first, since
 * ShowDefaultSettings returns only once the dialog has closed. The recorded screens are then read
 * by word number: screen 0 is the dialog as opened, screen n the state just before word n.
 * Accepting returns true and fills the set; cancelling, or running out of words, returns false.
 */
#include "settings/default_settings.h"

#include <gtest/gtest.h>

#include "platform/host/windows.h"
#include "settings/resource.h"
#include "settings_device.h"

namespace ts {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// TabOptionsEnabled reports in this order, so the lists of booleans in the tests line up with it.
// These controls matter only while the groups are shown as tabs.
constexpr int kTabOnly[] = {IDC_DEFAULT_FONT_SIZE,    IDC_DEFAULT_MAXROWS,    IDC_DEFAULT_AUTOROW,
                            IDC_DEFAULT_AUTOHIDE_TAB, IDC_DEFAULT_TABS_BELOW, IDC_DEFAULT_COLOUR};

// From the display mode down to the colour box.
constexpr std::string_view kToColour = "down down down down down ";

class DefaultSettingsTest : public SettingsTest {
 protected:
  const windows::ControlState& At(size_t word, int id) const { return Control(Front(word), id); }
  std::vector<bool> TabOptionsEnabled(size_t word) const {
    std::vector<bool> enabled;
    for (const int id : kTabOnly) enabled.push_back(At(word, id).enabled);
    return enabled;
  }

  // Built anew for each test, so it holds the defaults until a dialog is accepted or a test
  // changes it.
  CTabSet set_;
};

TEST_F(DefaultSettingsTest, ANewGroupSetShowsTheDefaults) {
  Drive("");
  EXPECT_FALSE(ShowDefaultSettings(nullptr, set_));
  EXPECT_EQ(Front(0).title, u"Default Settings");
  EXPECT_THAT(Front(0).softkeys, ElementsAre(u"OK", u"Cancel"));
  EXPECT_EQ(At(0, IDC_DEFAULT_MODE).text, u"Tabs");
  EXPECT_EQ(At(0, IDC_DEFAULT_MAXROWS).text, u"1");
  EXPECT_EQ(At(0, IDC_DEFAULT_MAXROWS).items.size(), 9u);
  EXPECT_TRUE(At(0, IDC_DEFAULT_AUTOROW).checked);
  EXPECT_TRUE(At(0, IDC_DEFAULT_AUTOHIDE_TAB).checked);
  EXPECT_FALSE(At(0, IDC_DEFAULT_TABS_BELOW).checked);
  EXPECT_EQ(At(0, IDC_DEFAULT_COLOUR).text, u"#FF2222");
  EXPECT_EQ(At(0, IDC_DEFAULT_SORT).text, u"Last Used");
  // The default for names has no entry of its own among the three listed, so the spinner opens
  // with nothing selected.
  EXPECT_EQ(At(0, IDC_DEFAULT_APPNAME).selection, -1);
  EXPECT_THAT(At(0, IDC_DEFAULT_APPNAME).items,
              ElementsAre(u"Hide", u"Show (Right)", u"Show (Bottom)"));
  EXPECT_EQ(At(0, IDC_DEFAULT_SHOWICONS).text, u"5");
  EXPECT_EQ(At(0, IDC_DEFAULT_FONT_SIZE).text, u"Medium");
  EXPECT_EQ(At(0, IDC_DEFAULT_ICON_SIZE).text, u"Small");
  EXPECT_THAT(TabOptionsEnabled(0), ElementsAre(true, true, true, true, true, true));
}

TEST_F(DefaultSettingsTest, ListingTheGroupsGreysTheTabStripsOptions) {
  Drive("right left");
  ShowDefaultSettings(nullptr, set_);
  // Screen 1 follows "right", which chose the list, and screen 2 follows "left", which went back
  // to tabs. The options must come back as well as go grey.
  EXPECT_THAT(TabOptionsEnabled(1), ElementsAre(false, false, false, false, false, false));
  EXPECT_THAT(TabOptionsEnabled(2), ElementsAre(true, true, true, true, true, true));
}

TEST_F(DefaultSettingsTest, OkStoresEveryOptionAndTheColourAsTyped) {
  // The colour first, while its box is enabled; then list mode and large icons.
  Drive(std::string(kToColour) + "text:#12AB3f up up up up up right soft1");
  // The five downs reach the colour box and the five ups return to the display mode, where "right"
  // picks the list just before OK.
  EXPECT_TRUE(ShowDefaultSettings(nullptr, set_));
  EXPECT_THAT(Messages(), IsEmpty());
  EXPECT_EQ(set_.settings.mode, kModeMultiline);
  EXPECT_EQ(set_.colours[kCurrentTabCaption].text, u"#12AB3f");
  // One box feeds two colours, the current tab's caption and its selected form. The mixed case of
  // the typed text is kept.
  EXPECT_EQ(set_.colours[kCurrentTabCaptionSelected].text, u"#12AB3f");
  EXPECT_TRUE(set_.settings.smallicon);
  // Untouched spinners store what they showed; one that showed nothing stores the default again.
  EXPECT_EQ(set_.settings.sort, kSortRecent);
  EXPECT_EQ(set_.settings.appname, kAppnameDefault);
  EXPECT_EQ(set_.settings.showicons, 5);
  EXPECT_EQ(set_.settings.maxrows, 1);
  EXPECT_EQ(set_.settings.tabfontsize, kTabFontMedium);
  EXPECT_TRUE(set_.settings.autorow);
  EXPECT_TRUE(set_.settings.autohidetab);
  EXPECT_FALSE(set_.settings.shortcutFirst);
}

TEST_F(DefaultSettingsTest, SpinnersAndBoxesMapToTheirFields) {
  // Lines 3, no auto lines, tabs below, "Most Used", names at the bottom, 3 icons, "Smaller",
  // large icons.
  Drive(
      "down right right down action down down action down down right down left "
      "down left left down left down right soft1");
  // Each "down" moves one control on. Lines go 1, 2, 3 with two rights; icons go 5, 4, 3 with two
  // lefts. The names spinner starts with no selection, and a single left takes it to its last
  // entry, "Show (Bottom)".
  EXPECT_TRUE(ShowDefaultSettings(nullptr, set_));
  EXPECT_EQ(set_.settings.maxrows, 3);
  EXPECT_FALSE(set_.settings.autorow);
  EXPECT_TRUE(set_.settings.shortcutFirst);
  EXPECT_EQ(set_.settings.sort, kSortFrequency);
  EXPECT_EQ(set_.settings.appname, kAppnameBottom);
  EXPECT_EQ(set_.settings.showicons, 3);
  EXPECT_EQ(set_.settings.tabfontsize, kTabFontSmaller);
  EXPECT_FALSE(set_.settings.smallicon);
}

TEST_F(DefaultSettingsTest, OnlyAHashAndSixHexDigitsAreAColour) {
  // Each text breaks one rule: six characters instead of seven, no leading hash, a last digit
  // outside the hex range, and a second hash where a digit belongs.
  for (const char* text : {"#12AB3", "12AB3f0", "#12AB3G", "##12AB3"}) {
    set_.colours[kCurrentTabCaption].SetText(u"#FF2222");
    // OK is refused with a message, "action" dismisses it, and the dialog is still there for
    // "soft2" to cancel.
    Drive(std::string(kToColour) + "text:" + text + " soft1 action soft2");
    EXPECT_FALSE(ShowDefaultSettings(nullptr, set_)) << text;
    EXPECT_THAT(Messages(), ElementsAre(u"Please input valid data!")) << text;
    EXPECT_EQ(set_.colours[kCurrentTabCaption].text, u"#FF2222") << text;
  }
  // Back on "#FF2222" leaves no colour, whether it removes one character or the whole selected
  // text.
  Drive(std::string(kToColour) + "back soft1 action soft2");
  EXPECT_FALSE(ShowDefaultSettings(nullptr, set_));
  EXPECT_THAT(Messages(), ElementsAre(u"Please input valid data!"));
  EXPECT_TRUE(IsHighlightColourText(u"#abcdef"));
  EXPECT_FALSE(IsHighlightColourText(u""));
}

TEST_F(DefaultSettingsTest, TheColourBoxTakesNoMoreThanAColour) {
  Drive(std::string(kToColour) + "text:#12AB3f0 soft1");
  EXPECT_TRUE(ShowDefaultSettings(nullptr, set_));
  // Screen 6 comes after the five downs and the typing. Of the eight characters typed, the last is
  // dropped by the box, so OK sees a valid seven.
  EXPECT_EQ(At(6, IDC_DEFAULT_COLOUR).text, u"#12AB3f");
  EXPECT_EQ(set_.colours[kCurrentTabCaption].text, u"#12AB3f");
}

TEST_F(DefaultSettingsTest, CancelStoresNothing) {
  Drive("right down text:x soft2");
  EXPECT_FALSE(ShowDefaultSettings(nullptr, set_));
  // The first key had already switched the dialog to the list, yet the set still says tabs:
  // nothing is written before OK.
  EXPECT_EQ(set_.settings.mode, kModeTabset);
  EXPECT_EQ(set_.colours[kCurrentTabCaption].text, u"#FF2222");
}

}  // namespace
}  // namespace ts
