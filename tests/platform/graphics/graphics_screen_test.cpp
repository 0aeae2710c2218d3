#include <cairo.h>
#include <gtest/gtest.h>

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
    const std::unique_ptr<DeviceContext> read = ContextOnSurface(png);
    EXPECT_EQ(read->Width(), 240);
    EXPECT_EQ(read->Height(), 320);
    EXPECT_EQ(read->GetPixel(10, 20), Rgb(0x3A, 0x6E, 0xA5));
    EXPECT_EQ(read->GetPixel(9, 20), Rgb(0, 0, 0));
  }
  cairo_surface_destroy(png);

  const std::vector<uint8_t> bytes = screen.EncodePng();
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
  EXPECT_FALSE(platform::screen::WritePng(screen, device.folder() / "missing" / "shot.png"));
}

}  // namespace
