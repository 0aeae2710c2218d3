/*
 * Checks how text is measured, laid out and painted, mostly with fonts of known families. Font
 * tests compare the chosen families and sizes with what Pango itself reports. The drawing tests
 * paint on memory contexts and judge the result in two ways: by the box of pixels that differ from
 * the background, and by the frame log, which records a drawn text with its needed size and its
 * missing glyphs. Fonts are selected into a context for a measurement and replaced by the system
 * font afterwards, so later measurements start from a known font.
 */
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <set>
#include <string>
#include <utility>

#include "graphics_ink.h"
#include "platform/graphics.h"
#include "platform/host/graphics.h"
#include "platform/text.h"

namespace {

using namespace platform::graphics;

constexpr COLORREF kBlack = Rgb(0, 0, 0);
constexpr COLORREF kWhite = Rgb(255, 255, 255);

// White text on the black of a fresh memory context, without a background of its own.
struct Canvas {
  Canvas(int width, int height) : dc(width, height) {
    dc.SetTextColor(kWhite);
    dc.SetBkMode(BkMode::Transparent);
  }
  // Whatever is not pure black counts as ink, so faint anti-aliased edges widen the box too.
  Rect Ink() const { return tstest::InkBox(dc, kBlack); }
  DeviceContext dc;
};

// The context reference is bound to the canvas's own context, so the canvas has to be declared
// first. Text drawn through it is what Ink() measures, and each test gets a fresh pair.
class TextTest : public testing::Test {
 protected:
  Rect Ink() const { return canvas_.Ink(); }

  Canvas canvas_{120, 40};
  DeviceContext& dc_ = canvas_.dc;
};

TEST(FontTest, DeviceFacesAreDrawnWithInstalledFamilies) {
  // The face has to match as a whole: "ninaX" merely begins like "nina" and gets the general
  // family, while "nina" and "Nina" both get the narrow one.
  for (const char16_t* face : {u"Tahoma", u"Arial", u"", u"Wingdings", u"ninaX"}) {
    EXPECT_EQ(FamilyForFace(face), "Liberation Sans");
  }
  for (const char16_t* face : {u"Segoe Condensed", u"nina", u"Nina"}) {
    EXPECT_EQ(FamilyForFace(face), "Liberation Sans Narrow");
  }
  EXPECT_EQ(FamilyForFace(u"Courier New"), "Liberation Mono");
  EXPECT_EQ(FamilyForFace(u"courier"), "Liberation Mono");
  EXPECT_EQ(FamiliesForFace(u"nina"), "Liberation Sans Narrow,WenQuanYi Micro Hei");
}

// The families are installed, not stood in for by whatever the host would pick instead.
TEST(FontTest, EveryFamilyIsInstalled) {
  // The default font map belongs to Pango and is not released here. The list call allocates the
  // array alone, so g_free takes the array and leaves the families to the map.
  PangoFontMap* map = pango_cairo_font_map_get_default();
  PangoFontFamily** families = nullptr;
  int count = 0;
  pango_font_map_list_families(map, &families, &count);
  std::set<std::string> installed;
  for (int i = 0; i < count; ++i) installed.insert(pango_font_family_get_name(families[i]));
  g_free(families);
  for (const char16_t* face : {u"Tahoma", u"nina", u"Courier New"}) {
    EXPECT_TRUE(installed.count(FamilyForFace(face))) << FamilyForFace(face);
  }
  EXPECT_TRUE(installed.count(kFallbackFamily));
}

// Chinese, Japanese and Korean come from the fallback in every face; a character that no font
// has is counted as missing.
TEST(FontTest, EveryFaceDrawsChineseJapaneseAndKorean) {
  for (const char16_t* face : {u"Tahoma", u"nina", u"Segoe Condensed", u"Courier New"}) {
    const Font font({face, 19, 0});
    for (const char16_t* text :
         {u"快捷方式 设置", u"ショートカット", u"바로 가기", u"Mixed 中文"}) {
      DeviceContext dc(200, 30);
      dc.SelectFont(font);
      dc.DrawText(text, {0, 0, 200, 30}, DT_SINGLELINE);
      // The entry is read by index below, so a log without exactly one entry has to stop the test
      // here.
      ASSERT_EQ(dc.FrameLog().size(), 1u);
      EXPECT_EQ(dc.FrameLog()[0].missingGlyphs, 0) << platform::text::ToUtf8(face);
      EXPECT_LE(dc.FrameLog()[0].needed.height, 21) << "one line, near the cell height";
      dc.SelectFont(SystemFont());
    }
  }
  DeviceContext dc(100, 30);
  // U+10FFFD takes two UTF-16 units, so the two of them are four units. The expected count of 2
  // shows that characters are counted, and that the letters around them are not.
  dc.DrawText(u"a\U0010FFFD\U0010FFFDb", {0, 0, 100, 30}, DT_SINGLELINE);
  EXPECT_EQ(dc.FrameLog().at(0).missingGlyphs, 2);
}

// A text that the family has every letter of is drawn as the same letters are within a line that
// needs the fallback: the same face, weight and size, only placed lower where the fallback's
// ascent is taller.
TEST(FontTest, FamilyLettersLookTheSameBesideFallbackLetters) {
  // Draws on a canvas that may hold a different font afterwards, so the system font is put back
  // before the caller's font goes out of scope. DT_NOPREFIX keeps the text as written.
  const auto draw = [](Canvas& canvas, const Font& font, const char16_t* text) {
    canvas.dc.SelectFont(font);
    canvas.dc.DrawText(text, {0, 0, 200, 40}, DT_SINGLELINE | DT_NOPREFIX);
    canvas.dc.SelectFont(SystemFont());
  };
  for (const char16_t* face : {u"Tahoma", u"nina", u"Courier New"}) {
    for (const int32_t weight : {kWeightNormal, kWeightBold}) {
      const Font font({face, 19, weight});
      Canvas alone(200, 40), mixed(200, 40);
      draw(alone, font, u"Calendar");
      draw(mixed, font, u"Calendar \u4E2D");
      const Rect letters = alone.Ink();
      ASSERT_FALSE(letters.IsEmpty());
      // Looks left of the last column of the lone word, which leaves out the Chinese character
      // after the space.
      const Rect besides = tstest::InkBox(mixed.dc, kBlack, 0, letters.right);
      // Equal sizes are a precondition of the loop below, which walks both boxes with the offsets
      // of one.
      ASSERT_EQ(besides.Width(), letters.Width()) << platform::text::ToUtf8(face) << weight;
      ASSERT_EQ(besides.Height(), letters.Height()) << platform::text::ToUtf8(face) << weight;
      int differing = 0;
      for (int y = 0; y < letters.Height(); ++y) {
        // Columns are compared at the same x, but rows are counted from the top of each box, since
        // the line with the fallback may sit lower.
        for (int x = letters.left; x < letters.right; ++x) {
          differing +=
              alone.dc.GetPixel(x, letters.top + y) != mixed.dc.GetPixel(x, besides.top + y);
        }
      }
      EXPECT_EQ(differing, 0) << platform::text::ToUtf8(face) << " " << weight;
    }
  }
}

// A font of a given cell height gets the em size at which the text engine's own metrics of its
// family (ascent and descent, unhinted) add up to that height, in every family and weight.
TEST(FontTest, CellHeightFollowsTheTextEngineMetrics) {
  PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  cairo_font_options_t* options = cairo_font_options_create();
  // With hinting on, ascent and descent would be rounded to whole pixels, and the ratio taken from
  // them would no longer be exact.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  for (const char16_t* face : {u"Tahoma", u"nina", u"Courier New"}) {
    for (const int32_t weight : {kWeightNormal, kWeightBold, 300}) {
      PangoFontDescription* probe = pango_font_description_new();
      pango_font_description_set_family(probe, FamilyForFace(face).c_str());
      pango_font_description_set_weight(probe, static_cast<PangoWeight>(weight));
      pango_font_description_set_absolute_size(probe, 1024.0 * PANGO_SCALE);
      PangoFontMetrics* metrics = pango_context_get_metrics(context, probe, nullptr);
      // Ascent, descent and the size of 1024 pixels are all in Pango units, so the unit cancels
      // out and the cell height per em remains. If that ratio were 1.25, a cell height of 20 would
      // need an em of 20 / 1.25 = 16 pixels.
      const double cellPerEm =
          (pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics)) /
          (1024.0 * PANGO_SCALE);
      pango_font_metrics_unref(metrics);
      pango_font_description_free(probe);
      for (const int32_t height : {14, 19, 33}) {
        const Font font({face, height, weight});
        EXPECT_DOUBLE_EQ(font.PixelSize(), height / cellPerEm)
            << platform::text::ToUtf8(face) << " " << weight << " " << height;
      }
    }
  }
  g_object_unref(context);
}
// A text records the size it needs: its extent when it fits, the whole text's where an ellipsis
// shortened it, and the height of all its lines at the rectangle's width where it wraps.
TEST_F(TextTest, TextRecordsTheSizeItNeeds) {
  // Both extents are taken in the font that the cases draw with, so they can be compared directly
  // with the recorded sizes.
  const Size word = dc_.GetTextExtent(u"Shortcut");
  const Size sentence = dc_.GetTextExtent(u"Hide tab for a single group");
  struct Case {
    const char16_t* text;
    Rect rect;
    uint32_t flags;
    bool fits;
  };
  for (const Case& c : {
           Case{u"Shortcut", {0, 0, 100, 20}, DT_SINGLELINE | DT_VCENTER, true},
           Case{u"Shortcut", {0, 0, 100, 20}, DT_SINGLELINE | DT_END_ELLIPSIS, true},
           Case{u"Hide tab for a single group", {0, 0, 60, 20}, DT_SINGLELINE, false},
           Case{u"Hide tab for a single group",
                {0, 0, 60, 20},
                DT_SINGLELINE | DT_END_ELLIPSIS,
                false},
           Case{u"Hide tab for a single group", {0, 0, 100, 60}, DT_WORDBREAK, true},
           Case{u"Hide tab for a single group", {0, 0, 100, 20}, DT_WORDBREAK, false},
       }) {
    SCOPED_TRACE(c.flags);
    // Empties the log so that the entry at index 0 belongs to this case.
    dc_.ClearFrameLog();
    dc_.DrawText(c.text, c.rect, c.flags);
    ASSERT_EQ(dc_.FrameLog().size(), 1u);
    const Size needed = dc_.FrameLog()[0].needed;
    // A text fits when both dimensions do. The last case wraps within 100 pixels of width, but its
    // lines are taller than the 20 rows it has, so it counts as not fitting.
    EXPECT_EQ(needed.width <= c.rect.Width() && needed.height <= c.rect.Height(), c.fits);
    if (c.flags & DT_WORDBREAK) {
      EXPECT_LE(needed.width, c.rect.Width());
      EXPECT_GT(needed.height, word.height) << "more than one line";
    } else {
      // On a single line the rectangle does not change the needed size. Even with an ellipsis in
      // 60 pixels, the width of the whole sentence is recorded, not that of the shortened text.
      EXPECT_EQ(needed, c.fits ? word : sentence);
    }
  }
}

TEST_F(TextTest, ExtentHeightIsTheCellHeight) {
  for (int height : {10, 13, 14, 16, 19, 20, 22, 26, 33}) {
    // Heights 22, 26 and 33 are tested in bold and the smaller ones in weight 0, so the rule is
    // checked for both.
    const Font font({u"Tahoma", height, height > 20 ? kWeightBold : 0});
    dc_.SelectFont(font);
    EXPECT_EQ(dc_.GetTextExtent(u"Shortcut").height, height) << height;
    dc_.SelectFont(SystemFont());
  }
}

TEST_F(TextTest, ExtentGrowsWithTheFontHeight) {
  // Starts as a default size, which the first extent must already exceed.
  Size previous;
  for (int height : {10, 13, 16, 19, 22, 26}) {
    const Font font({u"Segoe Condensed", height, 0});
    dc_.SelectFont(font);
    const Size size = dc_.GetTextExtent(u"Messaging");
    EXPECT_GT(size.width, previous.width) << height;
    EXPECT_GT(size.height, previous.height) << height;
    previous = size;
    dc_.SelectFont(SystemFont());
  }
}

// An empty text still has the height of a line, so a layout that stacks lines by their extent does
// not collapse where one is empty.
TEST_F(TextTest, EmptyTextIsZeroWideAndOneLineHigh) {
  const Size empty = dc_.GetTextExtent(u"");
  EXPECT_EQ(empty.width, 0);
  EXPECT_EQ(empty.height, dc_.GetTextExtent(u"x").height);
}

// A positive height covers ascent and descent together, a negative one sets the em itself. So -19
// gives exactly 19 pixels, while 19 gives a smaller em and lower lines.
TEST_F(TextTest, NegativeHeightIsTheCharacterHeightAndBoldIsWider) {
  const Font cell({u"Tahoma", 19, 0});
  const Font em({u"Tahoma", -19, 0});
  const Font bold({u"Tahoma", 19, kWeightBold});
  EXPECT_DOUBLE_EQ(em.PixelSize(), 19.0);
  EXPECT_LT(cell.PixelSize(), em.PixelSize());
  dc_.SelectFont(cell);
  const Size normalSize = dc_.GetTextExtent(u"Calendar");
  dc_.SelectFont(em);
  EXPECT_GT(dc_.GetTextExtent(u"Calendar").height, normalSize.height);
  dc_.SelectFont(bold);
  EXPECT_GT(dc_.GetTextExtent(u"Calendar").width, normalSize.width);
  dc_.SelectFont(SystemFont());
}

TEST_F(TextTest, CourierIsMonospaced) {
  const Font courier({u"Courier New", 14, 0});
  dc_.SelectFont(courier);
  EXPECT_EQ(dc_.GetTextExtent(u"iiii").width, dc_.GetTextExtent(u"WWWW").width);
  dc_.SelectFont(SystemFont());
  // The same strings differ in the system font, which shows that the equality above comes from the
  // selected font.
  EXPECT_LT(dc_.GetTextExtent(u"iiii").width, dc_.GetTextExtent(u"WWWW").width);
}

// The middle of 40 rows is 20. Ink has to stay within rows 12 to 28 and its own middle within 3
// rows of 20, which leaves room for the unequal space above and below letters in their cell.
TEST_F(TextTest, SingleLineVerticalCentringPutsTheInkInTheMiddleRows) {
  const Rect rect{0, 0, 120, 40};
  dc_.DrawText(u"Mx", rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  const Rect ink = Ink();
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_GE(ink.top, 12);
  EXPECT_LE(ink.bottom, 28);
  EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 20, 3);
}

TEST_F(TextTest, AlignmentFlagsPlaceTheText) {
  struct Case {
    uint32_t flags;
    bool nearLeft, nearRight, nearTop, nearBottom;
  };
  // Near means within 10 pixels of that edge of the 120 by 40 canvas. The centred case is near
  // none of them, so its horizontal middle is checked separately against 60.
  for (const Case& c : {
           Case{DT_LEFT | DT_TOP, true, false, true, false},
           Case{DT_RIGHT | DT_SINGLELINE | DT_BOTTOM, false, true, false, true},
           Case{DT_CENTER | DT_SINGLELINE | DT_VCENTER, false, false, false, false},
           Case{DT_BOTTOM, true, false, true, false},  // vertical flags need DT_SINGLELINE
       }) {
    Canvas canvas(120, 40);
    canvas.dc.DrawText(u"Hi", {0, 0, 120, 40}, c.flags);
    const Rect ink = canvas.Ink();
    ASSERT_FALSE(ink.IsEmpty()) << c.flags;
    EXPECT_EQ(ink.left < 10, c.nearLeft) << c.flags;
    EXPECT_EQ(ink.right > 110, c.nearRight) << c.flags;
    EXPECT_EQ(ink.top < 10, c.nearTop) << c.flags;
    EXPECT_EQ(ink.bottom > 30, c.nearBottom) << c.flags;
    if (c.flags & DT_CENTER) {
      EXPECT_NEAR((ink.left + ink.right) / 2.0, 60, 2);
    }
  }
}

// One ampersand is removed and marks the character after it, a doubled one shows a single
// ampersand, and one at the end vanishes. With DT_NOPREFIX the text stays as it is. The frame log
// holds the text after this step.
TEST_F(TextTest, AmpersandUnderlinesTheNextCharacterUnlessNoPrefix) {
  struct Case {
    std::u16string text;
    uint32_t flags;
    std::u16string shown;
  };
  for (const Case& c : {
           Case{u"&File", DT_LEFT, u"File"},
           Case{u"A&&B", DT_LEFT, u"A&B"},
           Case{u"Save&", DT_LEFT, u"Save"},
           Case{u"&File", DT_NOPREFIX, u"&File"},
           Case{u"A&&B", DT_NOPREFIX, u"A&&B"},
       }) {
    // Ten pixels are too few to show these texts, but the log records the whole text whatever the
    // rectangle shows.
    DeviceContext dc(10, 10);
    dc.DrawText(c.text, {0, 0, 10, 10}, c.flags);
    ASSERT_EQ(dc.FrameLog().size(), 1u);
    EXPECT_EQ(dc.FrameLog()[0].text, c.shown);
  }

  Canvas plain(40, 30), marked(40, 30), literal(40, 30);
  plain.dc.DrawText(u"F", {0, 0, 40, 30}, DT_LEFT);
  marked.dc.DrawText(u"&F", {0, 0, 40, 30}, DT_LEFT);
  literal.dc.DrawText(u"F", {0, 0, 40, 30}, DT_NOPREFIX);
  EXPECT_GT(marked.Ink().bottom, plain.Ink().bottom) << "the underline lies below the letter";
  EXPECT_EQ(literal.Ink(), plain.Ink());
}

// The two letters before the mark take two bytes each in UTF-8 but one unit each in UTF-16. An
// offset counted in the wrong unit would move the underline away from the F.
TEST_F(TextTest, UnderlineMarksTheCharacterAfterTheAmpersandInAnyScript) {
  Canvas plain(80, 30), marked(80, 30);
  plain.dc.DrawText(u"\u00C4\u00D6F", {0, 0, 80, 30}, DT_NOPREFIX);
  marked.dc.DrawText(u"\u00C4\u00D6&F", {0, 0, 80, 30}, DT_LEFT);
  // Starts at the first row below the unmarked text's ink, so what is found there is the underline
  // alone.
  const Rect underline = tstest::InkBox(marked.dc, kBlack, plain.Ink().bottom);
  ASSERT_FALSE(underline.IsEmpty());
  // The F spans from the width of the two letters before it to the width of all three; one pixel
  // either way allows for rounding.
  EXPECT_GE(underline.left, dc_.GetTextExtent(u"\u00C4\u00D6").width - 1);
  EXPECT_LE(underline.right, dc_.GetTextExtent(u"\u00C4\u00D6F").width + 1);
}

// Draws the same text in the same 20 pixel wide rectangle twice. Without DT_NOCLIP the ink ends at
// the rectangle, with it the ink runs on past the right edge.
TEST_F(TextTest, TextIsClippedToItsRectangleUnlessNoClip) {
  const Rect narrow{10, 5, 30, 35};
  dc_.DrawText(u"Programs and more", narrow, DT_LEFT);
  const Rect clipped = Ink();
  EXPECT_GE(clipped.left, narrow.left);
  EXPECT_LE(clipped.right, narrow.right);

  Canvas unclipped(120, 40);
  unclipped.dc.DrawText(u"Programs and more", narrow, DT_LEFT | DT_NOCLIP);
  EXPECT_GT(unclipped.Ink().right, narrow.right);
}

TEST_F(TextTest, EndEllipsisKeepsLongTextInsideItsWidth) {
  const Rect narrow{0, 0, 40, 40};
  // DT_NOCLIP rules out clipping as the reason why the ink stays inside, so the shortening itself
  // must keep within 40 pixels.
  dc_.DrawText(u"Programs and more", narrow, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
  const Rect ink = Ink();
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_LE(ink.right, narrow.right);
}

// A context letters a text it lettered before exactly as a fresh context would, in whatever font,
// width and alignment it has now.
TEST_F(TextTest, ARepeatedTextFollowsTheFontAndRectangleOfEachTime) {
  struct Case {
    FontDescription font;
    Rect rect;
    uint32_t flags;
  };
  // The text stays the same while size, weight, width, face and alignment change from one case to
  // the next. The last case equals the first, so a layout kept from any case in between would
  // show.
  const Case cases[] = {
      {{u"Tahoma", 14, 0}, {0, 0, 120, 40}, DT_SINGLELINE},
      {{u"Tahoma", 24, 0}, {0, 0, 120, 40}, DT_SINGLELINE},
      {{u"Tahoma", 24, kWeightBold}, {0, 0, 120, 40}, DT_SINGLELINE},
      {{u"Tahoma", 14, 0}, {0, 0, 40, 40}, DT_SINGLELINE | DT_END_ELLIPSIS},
      {{u"Courier", 14, 0}, {0, 0, 120, 40}, DT_SINGLELINE | DT_RIGHT},
      {{u"Tahoma", 14, 0}, {0, 0, 120, 40}, DT_SINGLELINE},
  };
  // The fill removes what the previous case drew, as one canvas is used for all of them. The font
  // lives in this function, so the previous one is selected again before it ends.
  const auto letter = [](Canvas& canvas, const Case& c) {
    const Font font(c.font);
    const Font& previous = canvas.dc.SelectFont(font);
    canvas.dc.FillSolid({0, 0, 120, 40}, kBlack);
    canvas.dc.DrawText(u"Programs &and more", c.rect, c.flags);
    const Size extent = canvas.dc.GetTextExtent(u"Programs and more");
    canvas.dc.SelectFont(previous);
    return std::make_pair(extent, canvas.Ink());
  };
  // The fresh canvas has never seen the text, while the fixture's canvas has lettered it in all
  // the earlier cases; both must give the same extent and ink.
  for (const Case& c : cases) {
    Canvas fresh(120, 40);
    const auto [freshExtent, freshInk] = letter(fresh, c);
    const auto [extent, ink] = letter(canvas_, c);
    EXPECT_TRUE(extent == freshExtent) << c.font.height << " " << c.rect.right;
    EXPECT_TRUE(ink == freshInk) << c.font.height << " " << c.rect.right;
  }
}

// The returned value is the height of the text laid out. Wrapping needs DT_WORDBREAK, whereas a
// line feed starts a new line even without it, unless DT_SINGLELINE is set.
TEST_F(TextTest, WordBreakWrapsIntoLinesAndSingleLineDoesNot) {
  const Rect narrow{0, 0, 50, 40};
  const int oneLine = dc_.GetTextExtent(u"one").height;
  // How many lines the words take in 50 pixels depends on the font, so two is a lower limit.
  EXPECT_GE(dc_.DrawText(u"one two three", narrow, DT_WORDBREAK), 2 * oneLine);
  EXPECT_EQ(dc_.DrawText(u"one two three", narrow, DT_LEFT), oneLine);
  EXPECT_EQ(dc_.DrawText(u"one\ntwo", narrow, DT_LEFT), 2 * oneLine);
  EXPECT_EQ(dc_.DrawText(u"one\ntwo", narrow, DT_SINGLELINE), oneLine);
}

TEST_F(TextTest, OpaqueModeFillsBehindTheTextOnly) {
  constexpr COLORREF kBlue = Rgb(0, 0, 255);
  dc_.SetBkMode(BkMode::Opaque);
  dc_.SetBkColor(kBlue);
  dc_.DrawText(u"Hi", {10, 10, 110, 40}, DT_LEFT);
  // The cell begins at the rectangle's corner (10, 10). Column 9 lies outside the rectangle, and
  // column 100 lies inside it but beyond the short text.
  EXPECT_EQ(dc_.GetPixel(10, 10), kBlue);
  EXPECT_EQ(dc_.GetPixel(9, 10), kBlack);
  EXPECT_EQ(dc_.GetPixel(100, 10), kBlack) << "the text's cell, not the whole rectangle";
}

// The text is still laid out, so a caller that uses the returned height gets one even though
// nothing appears.
TEST_F(TextTest, TextInNoColourIsNeitherPaintedNorRecorded) {
  dc_.SetTextColor(kNoColour);
  EXPECT_GT(dc_.DrawText(u"Hidden", {0, 0, 120, 40}, DT_LEFT), 0);
  EXPECT_TRUE(Ink().IsEmpty());
  EXPECT_TRUE(dc_.FrameLog().empty());
}

}  // namespace
