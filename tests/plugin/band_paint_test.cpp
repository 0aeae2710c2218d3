// What the band's objects draw: tabs, icons, the highlight, captions and the bottom border.
#include <gtest/gtest.h>

#include <optional>

#include "band_figures.h"
#include "platform/graphics.h"

namespace ts {
namespace {

using platform::graphics::FrameOp;
using platform::graphics::Rect;
using tstest::BandTest;
using tstest::kFirst;
using tstest::kMiddle1;
using tstest::kSlotCount;
using tstest::ParseHexColour;

// The fixture's tests run once for each set of screen figures. Expected positions are computed
// from f(), so a change to the layout has to hold on every screen and not just on one.
class BandPaintTest : public BandTest {
 protected:
  // These expected colours are parsed from the host's own configuration, so the tests do not
  // depend on particular scheme values.
  COLORREF HomeText() const { return ParseHexColour(host_.config().homeText); }
  COLORREF Highlight() const { return ParseHexColour(host_.config().homeHighlight); }
  COLORREF HighlightText() const { return ParseHexColour(host_.config().homeHighlightText); }

  // Finds the first text operation whose whole text matches. An empty result means that the slot
  // did not draw the text, which the scrolling test uses to show that a tab was left out.
  std::optional<FrameOp> TextOp(int slot, std::u16string_view text) {
    for (const FrameOp& op : host_.Ops(slot, FrameOp::Kind::Text)) {
      if (op.text == text) return op;
    }
    return std::nullopt;
  }
  int32_t Width() const { return f().screen.width; }
};

TEST_P(BandPaintTest, TheCurrentTabIsMarkedAndColouredBySelection) {
  host_.CreateObjects();
  host_.AddFileGroup(u"One", 1);
  host_.AddFileGroup(u"Two", 1);
  host_.Initialize();
  const COLORREF red = platform::graphics::Rgb(0xFF, 0x22, 0x22);

  host_.Paint(kFirst);
  const auto fills = host_.Ops(kFirst, FrameOp::Kind::Fill);
  const std::optional<FrameOp> current = TextOp(kFirst, u"One");
  const std::optional<FrameOp> other = TextOp(kFirst, u"Two");
  // Both results are dereferenced below, so the test has to stop here if either tab was not drawn.
  ASSERT_TRUE(current && other);
  // The strip's padding: 4 on the left, 2 at the top.
  EXPECT_EQ(current->rect.left, 4);
  EXPECT_EQ(current->rect.top, 2);
  EXPECT_EQ(current->color, red);
  EXPECT_EQ(other->color, HighlightText());
  // Without font parameters the host's font stays, at normal weight.
  EXPECT_EQ(current->font, (platform::graphics::FontDescription{u"Tahoma", 14, 0}));
  EXPECT_EQ(other->rect.left, current->rect.right + (f().qvga ? 3 : 2));
  // Only the fill behind the current tab has a colour by default; its frame has none.
  ASSERT_EQ(fills.size(), 1u);
  const Rect& r = current->rect;
  // The fill reaches one pixel further left and one further down than the caption. With the
  // caption at left 4 and top 2, it starts at 3, 2.
  EXPECT_EQ(fills[0].rect, (Rect{r.left - 1, r.top, r.right, r.bottom + 1}));
  EXPECT_EQ(fills[0].color, Highlight());

  // With the selection in another row the strip loses its fill. The current tab stays red, while
  // the other one changes from the highlighted text colour to the ordinary one.
  host_.Paint(kMiddle1);
  EXPECT_TRUE(host_.Ops(kFirst, FrameOp::Kind::Fill).empty());
  EXPECT_EQ(TextOp(kFirst, u"One")->color, red);
  EXPECT_EQ(TextOp(kFirst, u"Two")->color, HomeText());
}

TEST_P(BandPaintTest, TheParametersLetterTheTabStrip) {
  host_.CreateObjects();
  host_.AddFileGroup(u"One", 1);
  host_.AddFileGroup(u"Two", 1);
  // The setting reduces the size given in the parameters from 14 to 11, while face and weight come
  // through unchanged.
  host_.Set().settings.tabfontsize = kTabFontSmallest;
  host_.Initialize("font-face='Courier New' font-size='14' font-weight='Bold'");
  host_.Paint();
  const std::optional<FrameOp> tab = TextOp(kFirst, u"One");
  ASSERT_TRUE(tab);
  EXPECT_EQ(tab->font, (platform::graphics::FontDescription{u"Courier New", 11,
                                                            platform::graphics::kWeightBold}));
}

// The strip is laid out from the extent of each whole caption, so a caption is drawn exactly as
// written: an "&" neither vanishes nor underlines the letter after it.
TEST_P(BandPaintTest, TabCaptionsAreDrawnAsWritten) {
  host_.CreateObjects();
  host_.AddFileGroup(u"A<B&C>D", 0);
  host_.AddFileGroup(u"Tom && Jerry &", 0);
  host_.Initialize();
  // Selection changes the colours and the fill, so the captions are checked in both states. TextOp
  // compares the whole text, so a dropped or doubled "&" would make it find nothing.
  for (const int selected : {kFirst, kMiddle1}) {
    host_.Paint(selected);
    EXPECT_TRUE(TextOp(kFirst, u"A<B&C>D"));
    EXPECT_TRUE(TextOp(kFirst, u"Tom && Jerry &"));
  }
}

// A caption of any length costs what its beginning costs: a long one is measured and drawn from
// its first 1024 units, a pair of surrogates kept whole.
TEST_P(BandPaintTest, ALongCaptionIsLaidOutFromItsBeginning) {
  const std::u16string pair = u"\U0001F600";
  const std::u16string whole(1024, u'w');
  const std::u16string huge = std::u16string(1023, u'h') + pair + std::u16string(1 << 20, u'x');
  host_.CreateObjects();
  host_.AddFileGroup(whole, 0);
  host_.AddFileGroup(huge, 0);
  host_.AddFileGroup(u"After", 0);
  host_.Initialize();
  host_.Paint(kFirst);
  EXPECT_TRUE(TextOp(kFirst, whole));
  host_.Key(kFirst, kKeyRight);
  host_.Paint(kFirst);
  const std::optional<FrameOp> shown = TextOp(kFirst, huge.substr(0, 1023));
  ASSERT_TRUE(shown);
  host_.Key(kFirst, kKeyRight);
  host_.Paint(kFirst);
  // The tab after it starts where the cut caption's extent ends.
  const std::optional<FrameOp> after = TextOp(kFirst, u"After");
  const std::optional<FrameOp> cut = TextOp(kFirst, huge.substr(0, 1023));
  ASSERT_TRUE(after && cut);
  EXPECT_EQ(after->rect.left, cut->rect.right + (f().qvga ? 3 : 2));
}

TEST_P(BandPaintTest, TabsWiderThanTheStripScrollTheCurrentOneJustIntoView) {
  host_.CreateObjects();
  // Eight captions of 14 characters are meant to overflow the strip. The count must stay below
  // ten, because each number is made as a single digit.
  const int n = 8;
  for (int i = 1; i <= n; ++i)
    host_.AddFileGroup(u"Group number " + std::u16string(1, char16_t(u'0' + i)), 0);
  host_.Initialize();
  CTabSet& set = host_.Set();
  const int32_t left = 4;
  const int32_t right = Width() - 4;
  // The caption is looked up anew on each call, since every key press may change currentGroup.
  auto currentTab = [&] { return TextOp(kFirst, set.groups.Get(set.currentGroup)->caption); };

  host_.Paint(kFirst);
  EXPECT_EQ(set.tabScroll, 0);
  // Seven presses lead from the first group to the last. After each one the whole current tab must
  // lie within the padding, 4 to 236 on a screen 240 wide.
  for (int i = 1; i < n; ++i) {
    host_.Key(kFirst, kKeyRight);
    host_.Paint(kFirst);
    const std::optional<FrameOp> tab = currentTab();
    ASSERT_TRUE(tab) << "group " << i;
    EXPECT_GE(tab->rect.left, left);
    EXPECT_LE(tab->rect.right, right);
  }
  // Without this check the loop above would also pass if all the tabs fitted and nothing ever
  // scrolled.
  EXPECT_GT(set.tabScroll, 0);
  EXPECT_EQ(currentTab()->rect.right, right);  // the last tab ends at the strip's right edge
  // Tabs entirely outside the strip are not drawn.
  EXPECT_FALSE(TextOp(kFirst, u"Group number 1"));

  // The flag proves that the strip was moved at least once on the way back. Otherwise the left
  // edge check inside the loop might never have run.
  bool reachedLeftEdge = false;
  for (int i = n - 2; i >= 0; --i) {
    const int32_t scroll = set.tabScroll;
    host_.Key(kFirst, kKeyLeft);
    host_.Paint(kFirst);
    const std::optional<FrameOp> tab = currentTab();
    ASSERT_TRUE(tab) << "group " << i;
    // Moving left may keep the scroll position or lower it, but must not raise it.
    EXPECT_LE(set.tabScroll, scroll);
    // The strip moves only when the tab would leave it, and then just far enough.
    if (set.tabScroll != scroll) {
      EXPECT_EQ(tab->rect.left, left);
      reachedLeftEdge = true;
    }
  }
  EXPECT_TRUE(reachedLeftEdge);
  EXPECT_EQ(set.tabScroll, 0);
}

TEST_P(BandPaintTest, TheSelectedIconIsHighlighted) {
  host_.CreateObjects();
  host_.Set().settings.smallicon = false;
  host_.AddFileGroup(u"Doc", 3);
  host_.Initialize();
  host_.Paint(kMiddle1);
  const auto fills = host_.Ops(kMiddle1, FrameOp::Kind::Fill);
  ASSERT_EQ(fills.size(), 1u);
  // The icon's rectangle grown by half the spacing, rounded up; one pixel in from the left on QVGA.
  const int32_t grow = f().qvga ? 2 : 1;
  const int32_t x = IconLeft(0);
  // Both cases start one pixel left of the icon: x - 2 + 1 on QVGA, x - 1 elsewhere. The other
  // sides differ: top 0 and bottom 36 on QVGA, top 1 and bottom 35 elsewhere.
  EXPECT_EQ(fills[0].rect,
            (Rect{x - grow + (f().qvga ? 1 : 0), 2 - grow, x + 32 + grow, 2 + 32 + grow}));
  EXPECT_EQ(fills[0].color, Highlight());
  EXPECT_EQ(host_.Ops(kMiddle1, FrameOp::Kind::Icon).size(), 3u);

  host_.Paint();  // not selected: no highlight
  EXPECT_TRUE(host_.Ops(kMiddle1, FrameOp::Kind::Fill).empty());
}

TEST_P(BandPaintTest, SmallIconsWithCaptionsOnTheRightShowFewerInTheLastRow) {
  host_.CreateObjects();
  host_.Set().settings.appname = kAppnameRight;
  host_.Set().settings.showicons = 3;
  host_.Set().settings.maxrows = 2;
  // One full row and three more entries, which is as many as showicons lets the last row hold
  // beside its caption.
  host_.AddFileGroup(u"Doc", f().smallPerRow + 3);
  host_.Initialize();
  host_.Key(2, kKeyRight);
  host_.Paint(2);
  const CTab& group = *host_.object(2).GetSliceGroup();
  // Entries are numbered through the rows. If a row held 9, the first would have 0 to 8 and the
  // second would begin at 9, so index 10 is the second icon of slot 2.
  EXPECT_EQ(group.selectedItem, f().smallPerRow + 1);
  EXPECT_EQ(host_.Ops(1, FrameOp::Kind::Icon).size(), size_t(f().smallPerRow));
  const auto icons = host_.Ops(2, FrameOp::Kind::Icon);
  ASSERT_EQ(icons.size(), 3u);
  EXPECT_EQ(icons[2].rect.left, IconLeft(2, true));

  const auto texts = host_.Ops(2, FrameOp::Kind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, group.entries.Get(group.selectedItem)->name);
  const int32_t top = host_.slot(2).rect.top + 2;
  // The caption starts after both margins and three icon cells, less one pixel. With a margin of 4
  // and a spacing of 2, say, that is 8 + 3 * 18 - 1 = 61.
  const int32_t captionLeft = 2 * f().smallMargin + 3 * (16 + f().spacing) - 1;
  EXPECT_EQ(texts[0].rect, f().qvga ? (Rect{captionLeft - 2, top + 1, Width(), top + 16})
                                    : (Rect{captionLeft, top, Width(), top + 16}));
  EXPECT_EQ(texts[0].color, HighlightText());
  EXPECT_EQ(texts[0].font.face, u"nina");
  // The rows above carry no caption.
  EXPECT_TRUE(host_.Ops(1, FrameOp::Kind::Text).empty());

  host_.Paint();
  // Losing the selection changes the caption's colour but does not remove it; at(0) throws if no
  // caption was drawn.
  EXPECT_EQ(host_.Ops(2, FrameOp::Kind::Text).at(0).color, HomeText());
}

TEST_P(BandPaintTest, ACaptionBelowTheIconsStandsUnderThem) {
  host_.CreateObjects();
  host_.Set().settings.smallicon = false;
  host_.Set().settings.appname = kAppnameBottom;
  host_.AddFileGroup(u"Doc", 2);
  // The weight is lower case here and capitalised in the tab strip test; both spellings must give
  // the bold weight.
  host_.Initialize("font-weight='bold'");
  host_.Paint(kMiddle1);
  const auto texts = host_.Ops(kMiddle1, FrameOp::Kind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, u"Doc01.txt");
  const Rect& row = host_.slot(kMiddle1).rect;
  // The caption begins below the icon, at 36 on QVGA and 35 elsewhere, and runs to the bottom of
  // the row instead of having a fixed height.
  EXPECT_EQ(texts[0].rect, f().qvga ? (Rect{f().largeMargin + 4, 2 + 32 + 2, Width(), row.bottom})
                                    : (Rect{f().largeMargin + 3, 2 + 32 + 1, Width(), row.bottom}));
  EXPECT_EQ(texts[0].font.weight, platform::graphics::kWeightBold);
}

TEST_P(BandPaintTest, TheBottomBorderClosesTheBand) {
  host_.CreateObjects();
  host_.AddFileGroup(u"Doc", 2);
  host_.Set().settings.maxrows = 2;
  // Two entries do not need a second row, yet with these settings the border is expected in slot
  // 2, below both rows.
  host_.Set().settings.autorow = false;
  host_.Initialize("b-border-color='#00FF00' b-border-width='2'");
  // Painting without a selection keeps highlight fills out of the count, so any fill found is the
  // border.
  host_.Paint();
  const Rect& bottom = host_.slot(2).rect;
  const auto fills = host_.Ops(2, FrameOp::Kind::Fill);
  ASSERT_EQ(fills.size(), 1u);
  // The border lies inside the row's rectangle: with a bottom of 100 and a width of 2 it covers 98
  // to 100.
  EXPECT_EQ(fills[0].rect, (Rect{0, bottom.bottom - 2, Width(), bottom.bottom}));
  EXPECT_EQ(fills[0].color, platform::graphics::Rgb(0, 0xFF, 0));
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (slot == 2) continue;
    EXPECT_TRUE(host_.Ops(slot, FrameOp::Kind::Fill).empty()) << "slot " << slot;
  }

  // A width below 1 draws no border.
  host_.Initialize("b-border-color='#00FF00' b-border-width='0'");
  host_.Paint();
  EXPECT_TRUE(host_.Ops(2, FrameOp::Kind::Fill).empty());
}

INSTANTIATE_TEST_SUITE_P(Screens, BandPaintTest, ::testing::ValuesIn(tstest::kBandFigures),
                         tstest::FiguresName);

}  // namespace
}  // namespace ts
