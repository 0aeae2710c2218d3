/*
 * Draws on small in-memory contexts and checks the result in two ways: by reading pixels back,
 * directly or through the ink helpers, and by comparing the frame log of recorded operations.
 * Rectangle arithmetic comes first, since the later checks state their expected areas as
 * rectangles. The remaining tests cover fills, clipping, the state that a context keeps between
 * calls, and a surface shared by two contexts. A new context starts out black, so black serves as
 * the background when ink is looked for.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include "graphics_ink.h"
#include "platform/host/graphics.h"
#include "platform/host/icons.h"

namespace {

using namespace platform::graphics;

constexpr COLORREF kBlack = Rgb(0, 0, 0);
constexpr COLORREF kRed = Rgb(255, 0, 0);
constexpr COLORREF kBlue = Rgb(0, 0, 255);

TEST(RectTest, OffsetAndInflateMoveTheEdges) {
  Rect r{10, 20, 30, 40};
  r.Offset(-5, 3);
  EXPECT_EQ(r, (Rect{5, 23, 25, 43}));
  // Inflate pushes both edges of an axis outwards, and a negative amount pulls them in: x goes
  // from 5..25 to 3..27, y from 23..43 to 24..42.
  r.Inflate(2, -1);
  EXPECT_EQ(r, (Rect{3, 24, 27, 42}));
  r.Set(1, 2, 3, 4);
  EXPECT_EQ(r, (Rect{1, 2, 3, 4}));
  EXPECT_EQ(Rect::From(PluginRect{0, 40, 240, 75}), (Rect{0, 40, 240, 75}));
}

TEST(RectTest, IntersectionAndEmptiness) {
  struct Case {
    Rect a, b, overlap;
  };
  // Without an overlap the result must be the all-zero rectangle, not the raw maximum and minimum
  // of the edges, which for the touching pair would be {10, 0, 10, 10}.
  for (const Case& c : {
           Case{{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}},
           Case{{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
           Case{{0, 0, 10, 10}, {10, 0, 20, 10}, {}},  // touching edges share no pixel
           Case{{0, 0, 10, 10}, {-5, 20, 5, 30}, {}},  // apart
           Case{{0, 0, 10, 10}, {3, 3, 3, 8}, {}},     // empty operand
       }) {
    EXPECT_EQ(Intersect(c.a, c.b), c.overlap);
    EXPECT_EQ(Intersect(c.b, c.a), c.overlap);
  }
  EXPECT_TRUE((Rect{5, 5, 5, 9}).IsEmpty());
  // A right edge left of the left edge counts as empty too, not just equal edges.
  EXPECT_TRUE((Rect{5, 5, 4, 9}).IsEmpty());
  EXPECT_FALSE((Rect{5, 5, 6, 6}).IsEmpty());
}

TEST(FillSolidTest, PaintsExactlyTheRectangleInItsColour) {
  DeviceContext dc(10, 10);
  dc.FillSolid({2, 3, 6, 8}, kRed);
  EXPECT_EQ(tstest::InkBox(dc, kBlack), (Rect{2, 3, 6, 8}));
  EXPECT_EQ(dc.GetPixel(2, 3), kRed);
  // Right and bottom are exclusive: (5, 7) is the last pixel painted, (6, 7) lies just outside.
  EXPECT_EQ(dc.GetPixel(5, 7), kRed);
  EXPECT_EQ(dc.GetPixel(6, 7), kBlack);
  // Green and blue keep their places: red is the low byte of a colour.
  dc.FillSolid({0, 0, 1, 1}, Rgb(0x12, 0x34, 0x56));
  EXPECT_EQ(dc.GetPixel(0, 0), 0x563412u);
}

TEST(FillSolidTest, NoColourAndEmptyRectanglesPaintAndRecordNothing) {
  DeviceContext dc(10, 10);
  dc.FillSolid({0, 0, 10, 10}, kNoColour);
  dc.FillSolid({4, 4, 4, 9}, kRed);
  EXPECT_EQ(tstest::InkCount(dc, kBlack), 0);
  EXPECT_TRUE(dc.FrameLog().empty());
}

TEST(FillSolidTest, StaysInsideTheClipRectangle) {
  DeviceContext dc(10, 10);
  dc.SetClipRect(Rect{0, 0, 4, 4});
  dc.FillSolid({2, 2, 8, 8}, kRed);
  EXPECT_EQ(tstest::InkBox(dc, kBlack), (Rect{2, 2, 4, 4}));
  // Takes the clip away again; with it still set, the fill at (7, 7) would leave no ink.
  dc.SetClipRect(std::nullopt);
  dc.FillSolid({7, 7, 9, 9}, kBlue);
  EXPECT_EQ(dc.GetPixel(8, 8), kBlue);
}

TEST(DeviceContextTest, StartsWithTheSystemFontAndDefaultColours) {
  DeviceContext dc(4, 4);
  EXPECT_EQ(dc.GetCurrentFont(), (FontDescription{u"Tahoma", 14, kWeightNormal}));
  // Each setter returns the value it replaces, so the first call reveals the default and the next
  // one shows that the new value was kept.
  EXPECT_EQ(dc.SetTextColor(kRed), kBlack);
  EXPECT_EQ(dc.SetTextColor(kBlue), kRed);
  EXPECT_EQ(dc.SetBkColor(kBlack), Rgb(255, 255, 255));
  EXPECT_EQ(dc.SetBkMode(BkMode::Transparent), BkMode::Opaque);
  EXPECT_EQ(dc.SetBkMode(BkMode::Opaque), BkMode::Transparent);
  // Columns run from 0 to 3 here; a read outside the surface gives kNoColour.
  EXPECT_EQ(dc.GetPixel(4, 0), kNoColour);
  EXPECT_EQ(dc.GetPixel(0, -1), kNoColour);
}

TEST(DeviceContextTest, SelectingAFontGivesThePreviousOne) {
  DeviceContext dc(4, 4);
  const Font bold({u"Segoe Condensed", 19, kWeightBold});
  const Font& previous = dc.SelectFont(bold);
  // Addresses are compared, not descriptions: the context hands back the very font object that was
  // selected.
  EXPECT_EQ(&previous, &SystemFont());
  EXPECT_EQ(dc.GetCurrentFont(), (FontDescription{u"Segoe Condensed", 19, kWeightBold}));
  EXPECT_EQ(&dc.SelectFont(previous), &bold);
  EXPECT_EQ(dc.GetCurrentFont(), SystemFont().Description());
}

TEST(DeviceContextTest, DrawsOnASurfaceItSharesWithItsOwner) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8);
  {
    const std::unique_ptr<DeviceContext> dc = ContextOnSurface(surface);
    EXPECT_EQ(dc->Width(), 8);
    EXPECT_EQ(SurfaceOf(*dc), surface);
    dc->FillSolid({0, 0, 8, 8}, kBlue);
  }
  const std::unique_ptr<DeviceContext> again = ContextOnSurface(surface);
  cairo_surface_destroy(surface);  // the context keeps it alive
  EXPECT_EQ(again->GetPixel(7, 7), kBlue);
}

TEST(FrameLogTest, RecordsEveryOperationInOrderUntilCleared) {
  DeviceContext dc(60, 40);
  const Font font({u"nina", 19, 0});
  dc.SelectFont(font);
  dc.SetTextColor(kBlue);
  dc.FillSolid({0, 0, 60, 20}, kRed);
  dc.DrawText(u"A&&B", {1, 2, 50, 30}, DT_LEFT | DT_TOP);
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 5, 6);
  dc.DrawIcon(3, 4, platform::icons::AdoptSurface(image));

  // The log holds the text as drawn, with "&&" reduced to one "&", and the icon's place as a box:
  // 5x6 at (3, 4) ends at (8, 10). The extent is measured while the same font is selected, so the
  // test does not depend on the installed fonts' metrics.
  const std::vector<FrameOp> expected = {
      FrameOp::Fill({0, 0, 60, 20}, kRed),
      FrameOp::Text({1, 2, 50, 30}, kBlue, u"A&B", {u"nina", 19, 0}, dc.GetTextExtent(u"A&B")),
      FrameOp::Icon({3, 4, 8, 10}, u""),
  };
  EXPECT_EQ(dc.FrameLog(), expected);
  dc.ClearFrameLog();
  EXPECT_TRUE(dc.FrameLog().empty());
  dc.FillSolid({0, 0, 1, 1}, kRed);
  EXPECT_EQ(dc.FrameLog().size(), 1u);
  // The local font is destroyed before dc, so the system font is selected back first.
  dc.SelectFont(SystemFont());
}

}  // namespace
