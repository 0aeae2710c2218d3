/*
 * Checks a host screen's size, the reading of its pixels and its PNG encoding. Each test first
 * sets up a temporary device, since the screen takes its size from that device's configuration.
 * Drawing goes through the screen's context, and the encoded picture is decoded again by cairo and
 * compared with what the screen itself reports. One test goes through a file, the other through
 * bytes in memory that a cairo read callback hands out.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/host/device.h"
#include "platform/host/graphics.h"
#include "platform/host/screen.h"
#include "support/temp_device.h"

namespace {

using namespace platform::graphics;
using platform::screen::Screen;

TEST(ScreenTest, HasTheDevicesSize) {
  tstest::TempDevice device(platform::device::StockConfig(176, 220));
  Screen screen;
  EXPECT_EQ(screen.Width(), 176);
  EXPECT_EQ(screen.Height(), 220);
  EXPECT_EQ(screen.Context().Width(), 176);
  // Column 175 and row 219 are the last ones; column 176 is already outside and reads as no
  // colour.
  EXPECT_EQ(screen.Pixel(175, 219), Rgb(0, 0, 0));
  EXPECT_EQ(screen.Pixel(176, 0), kNoColour);
}

TEST(ScreenTest, WritesWhatItShowsAsPng) {
  tstest::TempDevice device;
  Screen screen;
  screen.Context().FillSolid({10, 20, 30, 40}, Rgb(0x3A, 0x6E, 0xA5));
  EXPECT_EQ(screen.Pixel(10, 20), Rgb(0x3A, 0x6E, 0xA5));
  const auto file = device.folder() / "shot.png";
  ASSERT_TRUE(platform::screen::WritePng(screen, file));

  cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  {
    // The inner scope ends the context's life before the surface it draws on is destroyed.
    const std::unique_ptr<DeviceContext> read = ContextOnSurface(png);
    EXPECT_EQ(read->Width(), 240);
    EXPECT_EQ(read->Height(), 320);
    EXPECT_EQ(read->GetPixel(10, 20), Rgb(0x3A, 0x6E, 0xA5));
    EXPECT_EQ(read->GetPixel(9, 20), Rgb(0, 0, 0));
  }
  cairo_surface_destroy(png);

  EXPECT_FALSE(platform::screen::WritePng(screen, device.folder() / "missing" / "shot.png"));
}

// Holds a reference, so the vector must outlive the reader.
struct ByteReader {
  const std::vector<uint8_t>& bytes;
  size_t at = 0;
};

cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* reader = static_cast<ByteReader*>(closure);
  // Since at never passes the size, the subtraction cannot wrap, as adding length to at could.
  if (reader->bytes.size() - reader->at < length) return CAIRO_STATUS_READ_ERROR;
  std::copy_n(reader->bytes.begin() + static_cast<ptrdiff_t>(reader->at), length, data);
  reader->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// The encoded picture decodes, with another PNG reader, to exactly the pixels shown: colours
// beside each other and on every row (the filter works from the left neighbour), text with its
// anti-aliased edges, at each screen size.
TEST(ScreenTest, EncodesWhatItShowsLosslessly) {
  for (const auto& [width, height] : {std::pair{176, 220}, {240, 320}, {320, 240}}) {
    tstest::TempDevice device(platform::device::StockConfig(width, height));
    Screen screen;
    DeviceContext& dc = screen.Context();
    dc.FillSolid({0, 0, width, height}, Rgb(0xFF, 0xFF, 0xFF));
    for (int i = 0; i < 16; ++i) {
      // Neighbours overlap by two columns. For i = 15 the rectangle is {105, 75, 114, 105} and the
      // colour (240, 60, 46).
      dc.FillSolid({i * 7, i * 5, i * 7 + 9, i * 5 + 30}, Rgb(i * 16, 255 - i * 13, i * 3 + 1));
    }
    dc.SetTextColor(Rgb(0x10, 0x20, 0xF0));
    dc.DrawText(u"Tools \u00e9\u4e2d", {5, 100, width, 140}, 0);
    const std::vector<uint8_t> bytes = screen.EncodePng();
    ByteReader reader{bytes};
    cairo_surface_t* png = cairo_image_surface_create_from_png_stream(ReadBytes, &reader);
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    {
      const std::unique_ptr<DeviceContext> read = ContextOnSurface(png);
      ASSERT_EQ(read->Width(), width);
      ASSERT_EQ(read->Height(), height);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          ASSERT_EQ(read->GetPixel(x, y), screen.Pixel(x, y)) << x << "," << y;
        }
      }
    }
    cairo_surface_destroy(png);
  }
}

}  // namespace
