/*
 * Draws a small icon over a green context, directly or from an image list, and checks the pixels
 * and the frame log. The icon mixes opaque, half-covering and transparent pixels, so one drawing
 * shows copying, blending and pixels left alone.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include "graphics_ink.h"
#include "platform/graphics.h"
#include "platform/host/icons.h"

namespace {

using namespace platform::graphics;
using platform::icons::Icon;
using platform::icons::ImageList;

constexpr COLORREF kGreen = Rgb(0, 255, 0);
constexpr COLORREF kRed = Rgb(255, 0, 0);

// A 4x4 icon: the left half opaque red, the right half transparent but for a half-covering red
// in its top row.
Icon HalfRedIcon() {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgba(cr, 1, 0, 0, 1);
  cairo_rectangle(cr, 0, 0, 2, 4);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 1, 0, 0, 0.5);
  cairo_rectangle(cr, 2, 0, 2, 1);
  cairo_fill(cr);
  // The cairo context holds its own reference to the surface and is released before the surface is
  // handed over.
  cairo_destroy(cr);
  return platform::icons::AdoptSurface(surface);
}

class IconTest : public testing::Test {
 protected:
  // This fill is logged too, so tests that look at the whole log clear it first.
  IconTest() : dc_(10, 10) { dc_.FillSolid({0, 0, 10, 10}, kGreen); }
  void ExpectIconAt(int x, int y) const {
    EXPECT_EQ(dc_.GetPixel(x, y), kRed);
    EXPECT_EQ(dc_.GetPixel(x + 1, y + 3), kRed);
    EXPECT_EQ(dc_.GetPixel(x + 2, y + 1), kGreen) << "transparent pixels keep what is under them";
    EXPECT_EQ(dc_.GetPixel(x + 4, y), kGreen) << "natural size";
    // Half-covering red over green: red is 255 * 0.5, about 128, and green keeps about 127; the
    // tolerance allows for rounding.
    const COLORREF blended = dc_.GetPixel(x + 3, y);
    EXPECT_NEAR(blended & 0xFF, 128, 2);
    EXPECT_NEAR(blended >> 8 & 0xFF, 127, 2);
  }
  DeviceContext dc_;
};

TEST_F(IconTest, IconIsDrawnTransparentlyAtItsNaturalSize) {
  dc_.DrawIcon(3, 2, HalfRedIcon());
  ExpectIconAt(3, 2);
  EXPECT_EQ(dc_.FrameLog().back(), FrameOp::Icon({3, 2, 7, 6}, u""));
}

TEST_F(IconTest, ImageListImageIsDrawnTheSameWay) {
  ImageList list(4);
  // An empty icon still takes index 0, which puts the red one at 1.
  list.Add(Icon());
  list.Add(HalfRedIcon());
  dc_.ClearFrameLog();
  dc_.DrawImageListImage(list, 1, 5, 5);
  ExpectIconAt(5, 5);
  EXPECT_EQ(dc_.FrameLog().size(), 1u);
}

TEST_F(IconTest, MissingImagesDrawNothing) {
  ImageList list(4);
  list.Add(Icon());
  dc_.ClearFrameLog();
  // Index 0 holds an empty icon, 1 is past the end and -1 before the start.
  dc_.DrawImageListImage(list, 0, 0, 0);
  dc_.DrawImageListImage(list, 1, 0, 0);
  dc_.DrawImageListImage(list, -1, 0, 0);
  dc_.DrawIcon(0, 0, Icon());
  EXPECT_EQ(tstest::InkCount(dc_, kGreen), 0);
  EXPECT_TRUE(dc_.FrameLog().empty());
}

TEST_F(IconTest, IconStaysInsideTheClipRectangle) {
  dc_.SetClipRect(Rect{0, 0, 4, 10});
  dc_.DrawIcon(3, 0, HalfRedIcon());
  EXPECT_EQ(dc_.GetPixel(3, 0), kRed);
  // The icon's second column is opaque red, so green here shows that the clip cut it off.
  EXPECT_EQ(dc_.GetPixel(4, 0), kGreen);
}

}  // namespace
